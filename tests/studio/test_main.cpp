/*
 * Runs the tests under one QApplication, without a display unless a platform is already chosen.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep Qt's runtime files away from the user's.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // mkdtemp replaces the six X characters in place, so it needs a writable string.
        std::string runtime = "/tmp/tessel-studio-tests-XXXXXX";
        if (mkdtemp(runtime.data()))
            qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    }
    ::testing::InitGoogleTest(&argc, argv);
    // Created after the environment is set, since Qt reads the platform here.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
