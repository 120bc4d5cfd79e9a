/*
 * Turns the statuses, details and counts that reads, writes and imports return into English text.
 * The failure overloads map a status to its fixed message, and one shared helper joins that to the
 * reason as the place of display asks. importSummary and importLine instead build their text from
 * sets of characters: the placed count is always there, and the other clauses are added only when
 * they have something to say. The functions keep no state and leave their arguments unchanged, so
 * they can be called in any order.
 */
#include "formats/messages.h"

#include <QDir>
#include <algorithm>

#include "model/charnames.h"

namespace formats::messages {

QString count(qint64 n, const char* one, const char* many) {
    // Only 1 takes the singular, so zero reads "0 glyphs".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString readMessage(ReadStatus status) {
    // There is no default label, so a status without a case of its own falls through to the empty
    // string, just as Ok does.
    switch (status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::OpenFailed:
        return QString::fromLatin1(kFileOpenError);
    case ReadStatus::NotFontText:
        return QString::fromLatin1(kNotFontTextFile);
    case ReadStatus::NotTiFile:
        return QString::fromLatin1(kNotTiFile);
    case ReadStatus::NotFontProgram:
        return QString::fromLatin1(kNotFontProgram);
    case ReadStatus::NotSheetBitmap:
        return QString::fromLatin1(kNotSheetBitmap);
    case ReadStatus::NotBdf:
        return QString::fromLatin1(kNotBdfFont);
    case ReadStatus::NotFont:
        return QString::fromLatin1(kNotFont);
    case ReadStatus::NotPicture:
        return QString::fromLatin1(kNotPicture);
    case ReadStatus::BadGrid:
        return QString::fromLatin1(kBadGrid);
    case ReadStatus::TooLarge:
        return QString::fromLatin1(kFontTooLarge);
    case ReadStatus::FileTooLarge:
        return QString::fromLatin1(kFontFileTooLarge);
    case ReadStatus::NoPictures:
        return QString::fromLatin1(kNoPictures);
    }
    return {};
}

QString writeMessage(WriteStatus status) {
    switch (status) {
    case WriteStatus::Ok:
        break;
    case WriteStatus::OpenFailed:
        return QString::fromLatin1(kFileOpenError);
    case WriteStatus::WriteFailed:
        return QString::fromLatin1(kFileWriteError);
    case WriteStatus::NoPictures:
        return QString::fromLatin1(kNoPictures);
    }
    return {};
}

QString withReason(const QString& message, const QString& detail, const QString& separator) {
    // An empty detail drops the separator as well, so the message never ends in a stray space or
    // line break.
    return detail.isEmpty() ? message : message + separator + detail;
}

namespace {

// The step shared by the public overloads. openFailed comes in as a flag because readers and
// writers have different status types. It matters only in a box, where it drops the detail; one
// line keeps the detail for every status.
QString failure(const QString& message, bool openFailed, const QString& detail, Shown shown) {
    switch (shown) {
    case Shown::OneLine:
        break;
    case Shown::Box:
        return openFailed ? message : withReason(message, detail, QStringLiteral("\n"));
    }
    return withReason(message, detail);
}

} // namespace

QString failure(const ReadResult& result, Shown shown) {
    // The result types share no base here, only fields of the same names, so each has an overload
    // that unpacks them. The fourth argument count selects the helper above.
    return failure(readMessage(result.status), result.status == ReadStatus::OpenFailed, result.detail, shown);
}

QString failure(const ImportResult& result, Shown shown) {
    return failure(readMessage(result.status), result.status == ReadStatus::OpenFailed, result.detail, shown);
}

QString failure(const FontRead& result, Shown shown) {
    return failure(readMessage(result.status), result.status == ReadStatus::OpenFailed, result.detail, shown);
}

QString sentence(const QString& what, const QString& reason) {
    // The full stop is added whatever the reason ends with, so a reason should come without one:
    // "Cannot save" and "disk full" give "Cannot save: disk full."
    return withReason(what, reason, QStringLiteral(": ")) + QLatin1Char('.');
}

QString failure(const WriteResult& result, Shown shown) {
    return failure(writeMessage(result.status), result.status == WriteStatus::OpenFailed, result.detail,
                   shown);
}

QString importSummary(const FitResult& fit, const std::bitset<model::kGlyphCount>& scope, Others others,
                      Shown shown) {
    // The fit covers the whole font; the mask keeps the count to characters the import may change.
    // Glyphs placed beyond it are counted separately further down.
    const std::bitset<model::kGlyphCount> placed = fit.placed & scope;
    const bool everything = scope.all();
    QStringList sentences;
    sentences += everything
                     ? QStringLiteral("%1 placed.").arg(count(qsizetype(placed.count()), "glyph", "glyphs"))
                     : QStringLiteral("%1 placed in the %2.")
                           .arg(count(qsizetype(placed.count()), "glyph", "glyphs"),
                                count(qsizetype(scope.count()), "selected character", "selected characters"));
    // Glyphs the file holds for the scope but that cannot be read: named, and not counted as missing.
    std::bitset<model::kGlyphCount> unreadable;
    QStringList unreadableNames;
    for (const FitResult::Unreadable& glyph : fit.unreadable) {
        // Skips characters out of scope, those another glyph was placed for, and repeats of one
        // already counted. That keeps unreadable inside the scope and apart from placed, which the
        // subtraction below relies on. The character must be a valid index, since test throws on
        // one out of range.
        if (!scope.test(std::size_t(glyph.character)) || placed.test(std::size_t(glyph.character)) ||
            unreadable.test(std::size_t(glyph.character)))
            continue;
        unreadable.set(std::size_t(glyph.character));
        // Only the list of names is capped; the set still counts every character, and the
        // difference becomes "and N more".
        if (unreadableNames.size() < kListedWithoutPlace)
            unreadableNames += glyph.name;
    }
    // Cannot wrap below zero, because placed and unreadable are separate parts of the scope. With
    // 26 in scope, 20 placed and 2 unreadable, 4 are missing.
    const std::size_t missing = scope.count() - placed.count() - unreadable.count();
    if (missing > 0) {
        const QString characters = count(qsizetype(missing), everything ? "character" : "selected character",
                                         everything ? "characters" : "selected characters");
        sentences +=
            QStringLiteral("%1 %2 no glyph in the file and %3.")
                .arg(characters, QLatin1String(missing == 1 ? "has" : "have"),
                     others == Others::Kept ? QLatin1String(missing == 1 ? "was kept" : "were kept")
                                            : QLatin1String(missing == 1 ? "is clear" : "are clear"));
    }
    if (unreadable.any()) {
        QString named = unreadableNames.join(QStringLiteral(", "));
        const std::size_t more = unreadable.count() - std::size_t(unreadableNames.size());
        if (more > 0)
            named += QStringLiteral(" and %1 more").arg(more);
        // The search always finds an entry, since each set bit came from this same list, so first
        // can be dereferenced. Skipped entries have no bit set by themselves, so it is also the
        // first glyph named and the reason fits that name.
        const auto first = std::find_if(fit.unreadable.begin(), fit.unreadable.end(),
                                        [&unreadable](const FitResult::Unreadable& glyph) {
                                            return unreadable.test(std::size_t(glyph.character));
                                        });
        // The values go in through one arg call, so a percent sign in the reason or in a glyph's
        // name is not taken for a placeholder.
        sentences += QStringLiteral("%1 of the file cannot be read (%2) and %3 not placed: %4.")
                         .arg(count(qsizetype(unreadable.count()), "glyph", "glyphs"), first->why,
                              QLatin1String(unreadable.count() == 1 ? "was" : "were"), named);
    }
    // Uses the unmasked set, as placed has already lost these characters.
    const std::size_t outside = (fit.placed & ~scope).count();
    if (outside > 0)
        sentences +=
            QStringLiteral("%1 of the file %2 for characters outside the selection and %3 not used.")
                .arg(count(qsizetype(outside), "glyph", "glyphs"), QLatin1String(outside == 1 ? "is" : "are"),
                     QLatin1String(outside == 1 ? "was" : "were"));
    if (fit.withoutPlace > 0) {
        QString named = fit.firstWithoutPlace.join(QStringLiteral(", "));
        // withoutPlace is the full number and firstWithoutPlace holds just some of the names: 5
        // glyphs with 3 names end in "and 2 more".
        const int more = fit.withoutPlace - int(fit.firstWithoutPlace.size());
        if (more > 0)
            named += QStringLiteral(" and %1 more").arg(more);
        sentences += QStringLiteral("%1 of the file %2 no place in the font: %3.")
                         .arg(count(fit.withoutPlace, "glyph", "glyphs"),
                              QLatin1String(fit.withoutPlace == 1 ? "has" : "have"), named);
    }
    qint64 cutDots = 0;
    int glyphsCut = 0;
    for (int character = 0; character < model::kGlyphCount; ++character) {
        // A glyph outside the scope is not used, so its lost dots are not reported either.
        if (placed.test(std::size_t(character)) && fit.cut[std::size_t(character)] > 0) {
            cutDots += fit.cut[std::size_t(character)];
            ++glyphsCut;
        }
    }
    if (cutDots > 0)
        sentences += QStringLiteral("%1 outside the cell %2 cut from %3.")
                         .arg(count(cutDots, "dot", "dots"), QLatin1String(cutDots == 1 ? "was" : "were"),
                              count(glyphsCut, "glyph", "glyphs"));
    return sentences.join(shown == Shown::Box ? QStringLiteral("\n") : QStringLiteral(" "));
}

QString notInFont(int characters) {
    return QStringLiteral("%1 not in the font").arg(count(characters, "character", "characters"));
}

// Says much the same as importSummary but as one sentence of comma-separated clauses, and it takes
// the placed characters and the scope from the merge instead of masking the fit itself. Unreadable
// and missing glyphs get no clause here.
QString importLine(const FitResult& fit, const ImportMerge& merge, int pixelSize) {
    const qsizetype placed = qsizetype(merge.replaced.count());
    // Zero leaves the prefix out.
    QString line =
        pixelSize > 0 ? QStringLiteral("At %1: ").arg(count(pixelSize, "pixel", "pixels")) : QString();
    line += QStringLiteral("%1 placed").arg(count(placed, "character", "characters"));
    if (!merge.scope.all())
        line += QStringLiteral(" in the %1 selected").arg(merge.scope.count());
    int glyphsCut = 0;
    qint64 cutDots = 0;
    QStringList cutNames; // the first few, by the characters' names
    // One index serves replaced, cut and kCharNames, so all three must keep the same character
    // order.
    for (std::size_t n = 0; n < merge.replaced.size(); ++n) {
        if (merge.replaced.test(n) && fit.cut[n] > 0) {
            ++glyphsCut;
            cutDots += fit.cut[n];
            // Past the cap the glyphs still add to both totals. An ampersand doubled in the name
            // table is shown as a single one.
            if (cutNames.size() < kListedWithoutPlace)
                cutNames += QString::fromLatin1(model::kCharNames[n])
                                .replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
    }
    if (glyphsCut > 0) {
        QString named = cutNames.join(QStringLiteral(", "));
        // For example, 7 glyphs cut with 5 names listed add "and 2 more".
        if (const int more = glyphsCut - int(cutNames.size()); more > 0)
            named += QStringLiteral(" and %1 more").arg(more);
        line += QStringLiteral(", %1 cut (%2: %3)")
                    .arg(count(glyphsCut, "glyph", "glyphs"), count(cutDots, "dot", "dots"), named);
    }
    // Counted from the fit, which still holds the glyphs placed outside the selection.
    if (const qsizetype outside = qsizetype((fit.placed & ~merge.scope).count()); outside > 0)
        line += QStringLiteral(", %1 for characters outside the selection left out")
                    .arg(count(outside, "glyph", "glyphs"));
    if (fit.withoutPlace > 0) {
        QString named = fit.firstWithoutPlace.join(QStringLiteral(", "));
        if (const int more = fit.withoutPlace - int(fit.firstWithoutPlace.size()); more > 0)
            named += QStringLiteral(" and %1 more").arg(more);
        line += QStringLiteral(", %1 without a place (%2)")
                    .arg(count(fit.withoutPlace, "glyph", "glyphs"), named);
    }
    // The full stop comes last because any of the clauses above may be the final one.
    return line + QLatin1Char('.');
}

QString cannotWriteFile(const QString& path, const WriteResult& result) {
    // The status's own message is not used here, only the detail. Without a detail the text ends
    // at the closing quote, with no full stop.
    return withReason(QStringLiteral("Cannot write file \"%1\"").arg(QDir::toNativeSeparators(path)),
                      result.detail, QStringLiteral(". "));
}

} // namespace formats::messages
