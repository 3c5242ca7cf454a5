/*
 * Asks Qt for the user's standard folders and hands the answers back as wide strings.
 */
#include "toolkit/desktop_paths.h"

#include <QDir>
#include <QStandardPaths>

std::optional<std::wstring> documents_folder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also returns true for a folder that already exists.
    if (path.isEmpty() || !QDir().mkpath(path))
        return std::nullopt;
    return path.toStdWString();
}

std::optional<std::wstring> app_config_folder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdWString();
}
