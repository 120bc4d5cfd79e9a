#include "ui/DesktopClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstdlib>
#include <map>

#if defined(FONTEDIT_HAVE_XCB) && QT_CONFIG(xcb)
#define FONTEDIT_X_CLIPBOARD 1
#include <poll.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>

// From libX11, through which Qt's X platform opens its display: the name it was opened with.
extern "C" char* XDisplayString(Display* display);
#endif

namespace desktopclipboard {

namespace glyphclip = formats::glyphclip;
using glyphclip::Fetched;

namespace {

// Data held in this process: every form is at hand, a picture already decoded.
class HeldData : public glyphclip::Source {
public:
    explicit HeldData(const QMimeData* data) : m_data(data) {}

    std::optional<QStringList> types() override { return m_data ? m_data->formats() : QStringList(); }

    Fetched fetch(const QString& type, qsizetype limit) override {
        Fetched fetched;
        const bool text = glyphclip::isTextType(type);
        if (!m_data || !(text ? m_data->hasText() : m_data->hasFormat(type)))
            return fetched;
        fetched.status = Fetched::Status::Ok;
        if (text)
            fetched.bytes = m_data->text().toUtf8();
        else if (type == QLatin1String("application/x-qt-image"))
            fetched.picture = qvariant_cast<QImage>(m_data->imageData());
        else
            fetched.bytes = m_data->data(type);
        if (fetched.bytes.size() > limit)
            fetched = {Fetched::Status::TooLarge, {}, {}};
        return fetched;
    }

private:
    const QMimeData* m_data;
};

#if FONTEDIT_X_CLIPBOARD

using Clock = std::chrono::steady_clock;

template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using XcbPointer = std::unique_ptr<T, FreeDeleter<T>>;

// The most targets an owner's list is read for.
constexpr qsizetype kMaxTargets = 1024;

// Another program's CLIPBOARD selection, asked for on a connection and a window of our own, so that
// every wait for its answer ends at one deadline (ICCCM section 2: ConvertSelection, SelectionNotify,
// the property read and deleted, INCR for data sent in parts).
class XSelection : public glyphclip::Source {
public:
    XSelection(xcb_connection_t* connection, Clock::time_point deadline)
        : m_c(connection), m_deadline(deadline) {}
    ~XSelection() override {
        if (m_window != XCB_NONE)
            xcb_destroy_window(m_c, m_window);
        xcb_disconnect(m_c);
    }
    XSelection(const XSelection&) = delete;
    XSelection& operator=(const XSelection&) = delete;

    bool open(int screenNumber) {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
            xcb_screen_next(&screen);
        if (screen.rem == 0)
            return false;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        const char* names[] = {"CLIPBOARD", "TARGETS", "INCR",          "UTF8_STRING",
                               "STRING",    "TEXT",    "COMPOUND_TEXT", "FONTEDIT_PASTE"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(qstrlen(names[i])), names[i]);
        xcb_atom_t* atoms[] = {&m_clipboard, &m_targetsAtom, &m_incr,         &m_utf8,
                               &m_string,    &m_text,        &m_compoundText, &m_property};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const XcbPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, cookies[i], nullptr));
            if (!reply)
                return false;
            *atoms[i] = reply->atom;
        }
        return true;
    }

    std::optional<QStringList> types() override {
        const XcbPointer<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
        if (!owner || owner->owner == XCB_NONE)
            return QStringList();
        xcb_atom_t listType = XCB_NONE;
        const Fetched list = convert(m_targetsAtom, kMaxTargets * 4, listType);
        m_typesStillSending = list.status == Fetched::Status::StillSending;
        if (list.status == Fetched::Status::NoAnswer || m_typesStillSending)
            return std::nullopt;
        // An owner that refuses the list offers nothing this can ask for by name; a longer list is
        // read as far as kMaxTargets.
        const qsizetype count = std::min(list.bytes.size() / 4, kMaxTargets);
        const auto* targets = reinterpret_cast<const xcb_atom_t*>(list.bytes.constData());
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        for (qsizetype i = 0; i < count; ++i)
            cookies.push_back(xcb_get_atom_name(m_c, targets[i]));
        QStringList types;
        for (qsizetype i = 0; i < count; ++i) {
            const XcbPointer<xcb_get_atom_name_reply_t> name(
                xcb_get_atom_name_reply(m_c, cookies[static_cast<std::size_t>(i)], nullptr));
            if (!name)
                continue;
            const xcb_atom_t target = targets[i];
            QString type = QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                               xcb_get_atom_name_name_length(name.get()));
            // X's own names of text are offered as text/plain, as Qt names them.
            if (isXText(target))
                type = QStringLiteral("text/plain");
            else if (!m_byType.count(type))
                m_byType[type] = target;
            if (glyphclip::isTextType(type) && textRank(target) < textRank(m_textTarget))
                m_textTarget = target;
            types.append(type);
        }
        return types;
    }

    Fetched fetch(const QString& type, qsizetype limit) override {
        const bool text = glyphclip::isTextType(type);
        const auto named = m_byType.find(type);
        const xcb_atom_t target = text ? m_textTarget : named != m_byType.end() ? named->second : XCB_NONE;
        if (target == XCB_NONE)
            return {};
        xcb_atom_t sent = XCB_NONE;
        Fetched fetched = convert(target, limit, sent);
        // Text comes as UTF-8; STRING, and the 7-bit part of COMPOUND_TEXT, are Latin-1.
        if (text && fetched.status == Fetched::Status::Ok && (sent == m_string || sent == m_compoundText))
            fetched.bytes = QString::fromLatin1(fetched.bytes).toUtf8();
        return fetched;
    }

    bool typesStillSending() const override { return m_typesStillSending; }

private:
    bool isXText(xcb_atom_t target) const {
        return target == m_utf8 || target == m_string || target == m_text || target == m_compoundText;
    }
    // The text targets in the order they are read: UTF-8 first.
    int textRank(xcb_atom_t target) const {
        if (target == XCB_NONE)
            return 100;
        if (target == m_utf8)
            return 0;
        const auto named = std::find_if(m_byType.begin(), m_byType.end(),
                                        [target](const auto& entry) { return entry.second == target; });
        if (named != m_byType.end())
            return named->first == QLatin1String("text/plain;charset=utf-8") ? 1 : 2;
        return target == m_string ? 3 : target == m_text ? 4 : 5;
    }

    // The next event that `wanted` takes, or null when the deadline passes first.
    template <typename Wanted> XcbPointer<xcb_generic_event_t> waitFor(Wanted wanted) {
        xcb_flush(m_c);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                XcbPointer<xcb_generic_event_t> held(event);
                if (wanted(event))
                    return held;
            }
            if (xcb_connection_has_error(m_c))
                return nullptr;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
            if (left <= 0)
                return nullptr;
            pollfd readable{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(left));
        }
    }

    // The selection converted to `target` into our property, read and deleted; `type` is the type
    // the owner gave it.
    Fetched convert(xcb_atom_t target, qsizetype limit, xcb_atom_t& type) {
        xcb_delete_property(m_c, m_window, m_property);
        xcb_convert_selection(m_c, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        const XcbPointer<xcb_generic_event_t> notified = waitFor([this](xcb_generic_event_t* event) {
            return (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<xcb_selection_notify_event_t*>(event)->requestor == m_window;
        });
        if (!notified)
            return {Fetched::Status::NoAnswer, {}, {}};
        if (reinterpret_cast<xcb_selection_notify_event_t*>(notified.get())->property == XCB_NONE)
            return {};
        const XcbPointer<xcb_get_property_reply_t> reply = property(limit);
        if (!reply || reply->type == XCB_NONE)
            return {};
        type = reply->type;
        if (reply->type == m_incr)
            return incremental(reply.get(), limit, type);
        return whole(reply.get(), limit);
    }

    // Up to limit bytes of our property and 4 more, to tell a longer one.
    XcbPointer<xcb_get_property_reply_t> property(qsizetype limit) {
        return XcbPointer<xcb_get_property_reply_t>(
            xcb_get_property_reply(m_c,
                                   xcb_get_property(m_c, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY,
                                                    0, static_cast<std::uint32_t>(limit / 4 + 1)),
                                   nullptr));
    }

    // The property read whole; one longer than the limit is TooLarge, with the bytes up to the limit.
    Fetched whole(const xcb_get_property_reply_t* reply, qsizetype limit) {
        xcb_delete_property(m_c, m_window, m_property);
        xcb_flush(m_c);
        const int length = xcb_get_property_value_length(reply);
        const bool tooLarge = reply->bytes_after > 0 || length > limit;
        return {tooLarge ? Fetched::Status::TooLarge : Fetched::Status::Ok,
                QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           std::min<qsizetype>(length, limit)),
                {}};
    }

    // Data sent in parts: each deletion of the property asks for the next part, an empty part ends it.
    // An owner that has begun this is still sending when the time is up, not silent.
    Fetched incremental(const xcb_get_property_reply_t* announced, qsizetype limit, xcb_atom_t& type) {
        if (xcb_get_property_value_length(announced) >= 4 &&
            *static_cast<const std::uint32_t*>(xcb_get_property_value(announced)) > std::uint64_t(limit))
            return {Fetched::Status::TooLarge, {}, {}};
        xcb_delete_property(m_c, m_window, m_property);
        QByteArray bytes;
        for (;;) {
            const XcbPointer<xcb_generic_event_t> part = waitFor([this](xcb_generic_event_t* event) {
                if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto* changed = reinterpret_cast<xcb_property_notify_event_t*>(event);
                return changed->window == m_window && changed->atom == m_property &&
                       changed->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!part)
                return {Fetched::Status::StillSending, {}, {}};
            const XcbPointer<xcb_get_property_reply_t> reply = property(limit - bytes.size());
            if (!reply)
                return {};
            const int length = xcb_get_property_value_length(reply.get());
            xcb_delete_property(m_c, m_window, m_property);
            if (length == 0)
                return {Fetched::Status::Ok, bytes, {}};
            if (reply->bytes_after > 0 || bytes.size() + length > limit)
                return {Fetched::Status::TooLarge, {}, {}};
            type = reply->type;
            bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        }
    }

    xcb_connection_t* m_c;
    Clock::time_point m_deadline;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE, m_targetsAtom = XCB_NONE, m_incr = XCB_NONE, m_utf8 = XCB_NONE,
               m_string = XCB_NONE, m_text = XCB_NONE, m_compoundText = XCB_NONE, m_property = XCB_NONE;
    std::map<QString, xcb_atom_t> m_byType; // each offered type's target, X's names of text aside
    xcb_atom_t m_textTarget = XCB_NONE;     // the best of the text targets offered
    bool m_typesStillSending = false;       // the list of targets came in parts, and not whole in time
};

// The name of the display Qt's X platform opened, or empty (then DISPLAY's).
QByteArray qtDisplay() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    return display ? QByteArray(XDisplayString(display)) : QByteArray();
}

#endif

} // namespace

std::unique_ptr<QMimeData> encode(const glyphclip::CodedGlyphs& glyphs) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(glyphclip::kGlyphsMimeType), glyphclip::encodeGlyphs(glyphs));
    data->setText(glyphclip::encodeText(glyphs));
    data->setImageData(glyphclip::encodePicture(glyphs));
    return data;
}

glyphclip::Pasted decode(const QMimeData* data) {
    HeldData held(data);
    return glyphclip::paste(held);
}

std::optional<glyphclip::Pasted> pasteFromX(const QByteArray& display, std::chrono::milliseconds wait) {
#if FONTEDIT_X_CLIPBOARD
    const Clock::time_point deadline = Clock::now() + wait;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    XSelection selection(connection, deadline);
    if (!selection.open(screen))
        return std::nullopt;
    return glyphclip::paste(selection);
#else
    Q_UNUSED(display);
    Q_UNUSED(wait);
    return std::nullopt;
#endif
}

glyphclip::Pasted pasteFromClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
#if FONTEDIT_X_CLIPBOARD
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !clipboard->ownsClipboard()) {
        // The busy cursor reaches the screen before the wait.
        if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            xcb_flush(x11->connection());
        if (std::optional<glyphclip::Pasted> pasted = pasteFromX(qtDisplay(), kAnswerWait))
            return *std::move(pasted);
    }
#endif
    return decode(clipboard->mimeData());
}

} // namespace desktopclipboard
