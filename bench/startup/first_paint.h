/*
 * Counts down the watched widgets as their first paint events arrive and quits the event loop at
 * zero.
 */
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// Ends the event loop once every watched widget has painted once.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(std::initializer_list<QWidget*> widgets) : m_pending(int(widgets.size())) {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The filter runs before the widget handles the event, so the quit is queued to come
            // after this paint.
            if (--m_pending == 0)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    int m_pending;
};
