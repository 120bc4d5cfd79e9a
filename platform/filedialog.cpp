#include "platform/filedialog.h"

#include <QFileInfo>

#include "platform/modal.h"

namespace platform {

QStringList qtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& mask : masks)
            mask = mask.trimmed();
        result << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(QLatin1Char(' ')));
    }
    return result;
}

FileDialog::FileDialog(QWidget* owner, Kind kind) : m_owner(owner), m_kind(kind) {}

bool FileDialog::Execute() {
    FileRequest request;
    request.owner = m_owner;
    request.save = m_kind == Kind::Save;
    request.title = Title;
    request.nameFilters = qtNameFilters(Filter);
    request.filterIndex = FilterIndex;
    request.defaultExt = DefaultExt;
    request.fileName = FileName;
    const std::optional<FileAnswer> answer = modal().fileDialog(request);
    if (!answer || answer->fileName.isEmpty())
        return false;
    QString chosen = answer->fileName;
    if (!DefaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + DefaultExt;
    if (m_kind == Kind::Save && OverwritePrompt && QFileInfo::exists(chosen)) {
        const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(chosen).fileName());
        if (modal().messageBox({m_owner, text, Title, Buttons::YesNo, Icon::Warning}) != Answer::Yes)
            return false;
    }
    FileName = chosen;
    if (answer->filterIndex >= 0)
        FilterIndex = answer->filterIndex;
    return true;
}

} // namespace platform
