#include "formats/fonttext.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "formats/fileio.h"

namespace formats::fonttext {

namespace {

constexpr char kEndOfText = 26; // Ctrl-Z: the input ends here as if the file ended
constexpr qint64 kPieceBytes = 64 * 1024;

// The C white space: blank, \t, \n, \v, \f, \r.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The dots of a font lie in file order without gaps: number k is byte k.
static_assert(sizeof(model::FontDots) == model::kDotsPerFont);

// Reads optionally signed decimal integers separated by white space, as the C scan format " %d "
// does: a number ends at the first byte that is no digit, so "1-1" is two numbers. Only whether a
// number is zero matters, so its digits are never turned into a value and no number overflows.
// The bytes may arrive in pieces of any size; a number or a sign may straddle two of them.

class Scanner {
public:
    Scanner() = default;
    Scanner(const Scanner&) = delete; // it points into its own result
    Scanner& operator=(const Scanner&) = delete;

    // Takes the next bytes; returns false once no more are wanted.
    bool feed(QByteArrayView bytes) {
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        const char* p = begin;
        while (p != end && !m_finished) {
            if (m_state == State::Between && takeWrittenLines(p, end))
                continue;
            const char c = *p;
            if (c == kEndOfText) {
                endInput();
                break;
            }
            switch (m_state) {
            case State::Between:
                if (isSpace(c)) {
                    while (++p != end && isSpace(*p)) {
                    }
                } else if (isDigit(c)) {
                    m_state = State::Digits;
                    m_nonZero = false;
                } else if (c == '+' || c == '-') {
                    m_state = State::Sign;
                    m_signOffset = m_offset + (p - begin);
                    ++p;
                } else {
                    fail(QStringLiteral("Byte %1 (%2) is neither white space nor part of a number.")
                             .arg(m_offset + (p - begin))
                             .arg(int(static_cast<unsigned char>(c))));
                }
                break;
            case State::Sign:
                if (isDigit(c)) {
                    m_state = State::Digits;
                    m_nonZero = false;
                } else {
                    failSign();
                }
                break;
            case State::Digits: {
                bool nonZero = m_nonZero;
                for (; p != end && isDigit(*p); ++p)
                    nonZero = nonZero || *p != '0';
                m_nonZero = nonZero;
                if (p != end)
                    store(); // the byte after the number separates or starts the next one
                break;
            }
            }
        }
        m_offset += bytes.size();
        return !m_finished;
    }

    // The input ended: gives the dots, or why the text is no font text file.
    ReadResult finish() {
        endInput();
        if (m_count < model::kDotsPerFont) {
            m_result.status = ReadStatus::NotFontText;
            m_result.dots = {};
            if (m_result.detail.isEmpty())
                m_result.detail = QStringLiteral("The text ends after %1 of %2 numbers.")
                                      .arg(m_count)
                                      .arg(model::kDotsPerFont);
        }
        return m_result;
    }

private:
    enum class State { Between, Sign, Digits };

    // The lines this program writes, " 0 \r\n" and " 255 \r\n", taken whole: the same numbers as byte by
    // byte, only faster. Returns whether it took any.
    bool takeWrittenLines(const char*& p, const char* end) {
        const char* const start = p;
        while (!m_finished) {
            if (end - p >= kClearLineBytes && std::memcmp(p, " 255 \r\n", kClearLineBytes) == 0) {
                m_nonZero = true;
                p += kClearLineBytes;
            } else if (end - p >= kSetLineBytes && std::memcmp(p, " 0 \r\n", kSetLineBytes) == 0) {
                m_nonZero = false;
                p += kSetLineBytes;
            } else {
                break;
            }
            store();
        }
        return p != start;
    }

    // No more bytes: a number in progress is complete, a lone sign is no number.
    void endInput() {
        if (m_state == State::Digits)
            store();
        else if (m_state == State::Sign)
            failSign();
        m_finished = true;
    }

    // Number k is character k / 35, row k % 35 / 5, column k % 5: byte k of the dots, which lie
    // in that order without gaps. Only 0 is a set dot.
    void store() {
        m_dots[m_count] = m_nonZero ? 0 : 1;
        m_state = State::Between;
        if (++m_count == model::kDotsPerFont)
            m_finished = true; // everything after the last number is ignored
    }

    void failSign() { fail(QStringLiteral("A sign at byte %1 is followed by no digit.").arg(m_signOffset)); }

    void fail(const QString& why) {
        m_result.detail = QStringLiteral("Number %1: %2").arg(m_count + 1).arg(why);
        m_state = State::Between;
        m_finished = true;
    }

    ReadResult m_result;
    std::uint8_t* const m_dots = reinterpret_cast<std::uint8_t*>(&m_result.dots);
    State m_state = State::Between;
    bool m_nonZero = false;
    bool m_finished = false;
    int m_count = 0;
    qint64 m_offset = 0;
    qint64 m_signOffset = 0;
};

} // namespace

QByteArray encode(const model::FontDots& dots) {
    QByteArray out(model::kDotsPerFont * kClearLineBytes, Qt::Uninitialized);
    char* p = out.data();
    for (const auto& glyph : dots) {
        for (const auto& row : glyph) {
            for (auto dot : row) {
                if (dot) {
                    std::memcpy(p, " 0 \r\n", kSetLineBytes);
                    p += kSetLineBytes;
                } else {
                    std::memcpy(p, " 255 \r\n", kClearLineBytes);
                    p += kClearLineBytes;
                }
            }
        }
    }
    out.truncate(p - out.constData());
    return out;
}

ReadResult decode(QByteArrayView bytes) {
    Scanner scanner;
    scanner.feed(bytes);
    return scanner.finish();
}

namespace {

// The numbers of a file given piece by piece by nextPiece (an empty piece at its end; nothing when
// reading failed, and why), up to kMaxFileSize bytes before the last number.
template <typename NextPiece> ReadResult scanPieces(NextPiece nextPiece) {
    Scanner scanner;
    for (qint64 total = 0;;) {
        QString why;
        const std::optional<QByteArrayView> piece = nextPiece(why);
        if (!piece)
            return {ReadStatus::OpenFailed, {}, why};
        if (piece->isEmpty() || !scanner.feed(*piece))
            break;
        total += piece->size();
        if (total >= kMaxFileSize)
            return {ReadStatus::NotFontText,
                    {},
                    QStringLiteral("The file holds more than %1 MiB before its %2th number.")
                        .arg(kMaxFileSize / (1024 * 1024))
                        .arg(model::kDotsPerFont)};
    }
    return scanner.finish();
}

} // namespace

ReadResult read(const QString& path) {
    InputFile file;
    if (!file.open(path))
        return {ReadStatus::OpenFailed, {}, file.errorString()};
    QByteArray buffer(kPieceBytes, Qt::Uninitialized);
    return scanPieces([&file, &buffer](QString& why) -> std::optional<QByteArrayView> {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0) {
            why = file.errorString();
            return std::nullopt;
        }
        return QByteArrayView(buffer.constData(), got);
    });
}

ReadResult decodeFile(QByteArrayView bytes) {
    return scanPieces([&bytes](QString&) -> std::optional<QByteArrayView> {
        const QByteArrayView piece = bytes.first(std::min<qsizetype>(bytes.size(), kPieceBytes));
        bytes = bytes.sliced(piece.size());
        return piece;
    });
}

WriteResult write(const QString& path, const model::FontDots& dots) {
    return writeFile(path, encode(dots));
}

} // namespace formats::fonttext
