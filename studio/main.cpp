// TesselStudio: the desktop program.

#include "documents/document_types.h"
#include "shell/tessel_app.h"
#include "toolkit/desktop_paths.h"
#include "toolkit/user_dialogs.h"

#include <QApplication>

// Creates the Qt application before the studio, hands the studio its dialogs, folders and document
// types, and runs it with the command-line arguments after the program name.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Names the configuration folder, ~/.config/Tessel Studio.
    QApplication::setApplicationName("Tessel Studio");
    tessel_app studio(
        {desktop_dialogs(), app_config_folder, documents_folder, document_types(), default_instance_name()});
    return studio.run({argv + 1, argv + argc});
}
