#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/form.h"
#include "platform/modal.h"

// A stand-in for every modal interaction: answers from scripts, records what was asked.
class ScriptedSeam : public platform::ModalSeam {
public:
    enum class Kind { Message, Input, File, Open, Modal };
    struct Call {
        Kind kind;
        platform::MessageRequest message;
        platform::InputRequest input;
        platform::FileRequest file;
        QString target;
    };

    ScriptedSeam() { platform::setModalSeam(this); }
    ~ScriptedSeam() override { platform::setModalSeam(nullptr); }
    ScriptedSeam(const ScriptedSeam&) = delete;
    ScriptedSeam& operator=(const ScriptedSeam&) = delete;

    // Answers, taken in order; when a queue is empty: OK for messages (Yes for a question with Yes),
    // Cancel for the others.
    std::deque<platform::Answer> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<int> modalResults;
    // Called with a form shown modally before its result is taken: a test fills in its fields there.
    std::function<void(platform::Form&)> whileModal;

    std::vector<Call> calls;

    std::vector<platform::MessageRequest> messages() const {
        std::vector<platform::MessageRequest> result;
        for (const Call& call : calls)
            if (call.kind == Kind::Message)
                result.push_back(call.message);
        return result;
    }
    std::vector<platform::FileRequest> fileRequests() const {
        std::vector<platform::FileRequest> result;
        for (const Call& call : calls)
            if (call.kind == Kind::File)
                result.push_back(call.file);
        return result;
    }
    void clear() { calls.clear(); }

    platform::Answer messageBox(const platform::MessageRequest& request) override {
        calls.push_back({Kind::Message, request, {}, {}, {}});
        const bool yes =
            request.buttons == platform::Buttons::YesNo || request.buttons == platform::Buttons::YesDiscard;
        return take(messageAnswers, yes ? platform::Answer::Yes : platform::Answer::Ok);
    }
    std::optional<QString> inputQuery(const platform::InputRequest& request) override {
        calls.push_back({Kind::Input, {}, request, {}, {}});
        return takeText(inputAnswers);
    }
    std::optional<platform::FileAnswer> fileDialog(const platform::FileRequest& request) override {
        calls.push_back({Kind::File, {}, {}, request, {}});
        const std::optional<QString> name = takeText(fileAnswers);
        if (!name)
            return std::nullopt;
        return platform::FileAnswer{*name, request.filterIndex};
    }
    // What the desktop answers to an "open": true, it found something to open the target with.
    bool openAnswer = true;
    bool openDocument(const QString& target) override {
        calls.push_back({Kind::Open, {}, {}, {}, target});
        return openAnswer;
    }
    int showModal(platform::Form& form) override {
        calls.push_back({Kind::Modal, {}, {}, {}, form.objectName()});
        if (whileModal)
            whileModal(form);
        return take(modalResults, 0);
    }

private:
    static std::optional<QString> takeText(std::deque<std::optional<QString>>& queue) {
        if (queue.empty())
            return std::nullopt;
        std::optional<QString> value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
    template <class T, class D> static T take(std::deque<T>& queue, D fallback) {
        if (queue.empty())
            return T(fallback);
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
