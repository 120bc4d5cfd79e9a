/*
 * Runs a file dialog through the modal seam and settles the name that comes back. Execute() copies
 * the public fields into a request, then loops until the user cancels or a name is accepted.
 * FileName and FilterIndex are written only on success, so a cancelled dialog leaves them as they
 * were. A filter is split on "|", with descriptions at even places and their masks at odd ones.
 */
#include "platform/filedialog.h"

#include <QFileInfo>

#include "platform/modal.h"

namespace platform {

namespace {

QStringList masksOf(const QString& pattern) {
    QStringList masks = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& mask : masks)
        mask = mask.trimmed();
    return masks;
}

} // namespace

QStringList qtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A last description without masks is skipped: "Fonts|*.a|All" yields the one entry "Fonts
    // (*.a)". An empty filter yields none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks = masksOf(parts[i + 1]);
        // "*.*" means every file; on Linux it would hide the names without a dot.
        for (QString& mask : masks)
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        result << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(QLatin1Char(' ')));
    }
    return result;
}

QString offeredName(const QString& remembered, const QString& filter, const QString& defaultExt) {
    if (remembered.isEmpty() || defaultExt.isEmpty())
        return remembered;
    const QFileInfo info(remembered);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return remembered;
    // The masks of the filter's first entry are the kinds this dialog writes or reads.
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A filter without a mask part matches nothing, so the extension is then replaced.
    if (parts.size() >= 2)
        for (const QString& mask : masksOf(parts[1]))
            if (mask.compare(QStringLiteral("*.") + suffix, Qt::CaseInsensitive) == 0)
                return remembered;
    // Cuts the suffix but keeps its dot: "font.txt" has 8 characters, 3 of them suffix, so 5 stay
    // and "z80" makes it "font.z80".
    return remembered.left(remembered.size() - suffix.size()) + defaultExt;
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
    request.fileName = offeredName(FileName, Filter, DefaultExt);
    for (;;) {
        const std::optional<FileAnswer> answer = modal().fileDialog(request);
        if (!answer || answer->fileName.isEmpty())
            return false;
        QString chosen = answer->fileName;
        // Must come before the existence check, so that the question is about the name really
        // returned: "mine" with "z80" is looked up as "mine.z80".
        if (!DefaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += QLatin1Char('.') + DefaultExt;
        if (m_kind == Kind::Save && OverwritePrompt && QFileInfo::exists(chosen)) {
            const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(chosen).fileName());
            if (modal().messageBox({m_owner, text, Title, Buttons::YesNo, Icon::Warning}) != Answer::Yes) {
                // No: back to the dialog, with the name and the filter entry still chosen.
                request.fileName = chosen;
                // A negative index leaves the request's entry as it is.
                if (answer->filterIndex >= 0)
                    request.filterIndex = answer->filterIndex;
                continue;
            }
        }
        FileName = chosen;
        if (answer->filterIndex >= 0)
            FilterIndex = answer->filterIndex;
        return true;
    }
}

} // namespace platform
