#pragma once

// Catches the accessibility events the program hands to Qt while it lives, in place of
// the platform's bridge (put back when it goes). Qt sends events only while its
// accessibility is on: on Linux the AT-SPI bridge turns it on once it reaches the bus
// (the X11 suite); on Windows, a screen reader's first question to a window does, and so
// the constructor asks the window that question (WM_GETOBJECT) itself.

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <vector>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

struct TSeenEvent {
    QAccessible::Event Type;
    QObject* Object;
    QString Removed;   // text events
    QString Inserted;  // text events
    QString Value;     // value changes
};

class TAccessibleEvents {
  public:
    explicit TAccessibleEvents(QWidget* Window) {
#ifdef Q_OS_WIN
        SendMessageW(reinterpret_cast<HWND>(Window->winId()), WM_GETOBJECT, 0,
                     static_cast<LPARAM>(OBJID_CLIENT));
#else
        (void)Window;
#endif
        Seen().clear();
        FPrevious = QAccessible::installUpdateHandler(&Record);
    }
    ~TAccessibleEvents() {
        QAccessible::installUpdateHandler(FPrevious);
    }
    TAccessibleEvents(const TAccessibleEvents&) = delete;
    TAccessibleEvents& operator=(const TAccessibleEvents&) = delete;

    static std::vector<TSeenEvent>& Seen() {
        static std::vector<TSeenEvent> Events;
        return Events;
    }
    // The events of one object, of one type, in order.
    static std::vector<TSeenEvent> Of(QObject* Object, QAccessible::Event Type) {
        std::vector<TSeenEvent> Found;
        for (const TSeenEvent& Event : Seen())
            if (Event.Object == Object && Event.Type == Type) Found.push_back(Event);
        return Found;
    }
    // The longest text any text event carried.
    static qsizetype LongestText() {
        qsizetype Longest = 0;
        for (const TSeenEvent& Event : Seen())
            Longest = std::max({Longest, Event.Removed.size(), Event.Inserted.size()});
        return Longest;
    }

  private:
    static void Record(QAccessibleEvent* Event) {
        TSeenEvent Seen{Event->type(), Event->object(), {}, {}, {}};
        switch (Event->type()) {
            case QAccessible::TextInserted:
                Seen.Inserted = static_cast<QAccessibleTextInsertEvent*>(Event)->textInserted();
                break;
            case QAccessible::TextRemoved:
                Seen.Removed = static_cast<QAccessibleTextRemoveEvent*>(Event)->textRemoved();
                break;
            case QAccessible::TextUpdated: {
                auto* Update = static_cast<QAccessibleTextUpdateEvent*>(Event);
                Seen.Removed = Update->textRemoved();
                Seen.Inserted = Update->textInserted();
                break;
            }
            case QAccessible::ValueChanged:
                Seen.Value = static_cast<QAccessibleValueChangeEvent*>(Event)->value().toString();
                break;
            default:
                break;
        }
        TAccessibleEvents::Seen().push_back(Seen);
    }

    QAccessible::UpdateHandler FPrevious = nullptr;
};
