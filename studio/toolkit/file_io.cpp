/*
 * Writes through QSaveFile, which fills a temporary file and puts it in the target's place only on
 * commit.
 */
#include "toolkit/file_io.h"

#include <QSaveFile>

bool write_file_atomically(const std::string& path, std::string_view content)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(content.size());
    if (file.write(content.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
