/*
 * Wraps Qt's clipboard, which needs a running QGuiApplication. Text crosses as UTF-8, and private
 * formats cross as bytes under their names.
 */
#include "toolkit/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace clipboard {

void set_text(std::string_view text)
{
    // The length is passed because a string_view need not end in a zero.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<std::string> text()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

void set_formats(const std::vector<std::pair<std::string, std::string>>& named_data, std::string_view text)
{
    // Setting the clipboard replaces all it held, so the private formats and the plain text travel
    // in one object. setMimeData takes ownership of it, so it is not deleted here.
    auto* data = new QMimeData;
    for (const auto& [name, bytes] : named_data)
        data->setData(QString::fromStdString(name), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> data(const std::string& format_name)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromStdString(format_name);
    if (!data || !data->hasFormat(format))
        return std::nullopt;
    const QByteArray bytes = data->data(format);
    // Built from pointer and size, so zero bytes inside the data survive.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace clipboard
