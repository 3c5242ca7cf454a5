// The main of the studio's test binaries: a running application with no
// screen unless one is asked for.

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep Qt's runtime files away from the user's.
    std::unique_ptr<scratch_folder> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<scratch_folder>();
        qputenv("XDG_RUNTIME_DIR", runtime->path().c_str());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
