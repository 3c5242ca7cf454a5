/*
 * Puts a Qt scroll bar into a window and turns what the user does with it into scroll requests to
 * that window. Range and position live in the object and are copied to the widget, so they can be
 * set before create() and survive destroy(). The window answers a request by calling set_position;
 * otherwise the thumb goes back to the old position.
 */
#include "toolkit/scroll_bar.h"

#include "toolkit/qt_native.h"
#include "toolkit/qt_window.h"

#include <QScrollBar>

struct scroll_bar::native {
    // The host widget deletes its children, so this turns null when the window's widget goes
    // first; hence the double tests below.
    QPointer<QScrollBar> bar;
};

namespace {

scroll_request request_of(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return scroll_request::line_up;
    case QAbstractSlider::SliderSingleStepAdd: return scroll_request::line_down;
    case QAbstractSlider::SliderPageStepSub: return scroll_request::page_up;
    case QAbstractSlider::SliderPageStepAdd: return scroll_request::page_down;
    case QAbstractSlider::SliderToMinimum: return scroll_request::top;
    case QAbstractSlider::SliderToMaximum: return scroll_request::bottom;
    default: return scroll_request::thumb_track;
    }
}

}  // namespace

scroll_bar::scroll_bar(direction d) : direction_(d) {}

scroll_bar::~scroll_bar()
{
    destroy();
}

void scroll_bar::create(window& parent, const rect& area)
{
    // An earlier bar is removed even when the new parent turns out to have no widget.
    destroy();
    QWidget* host = parent_widget(&parent);
    if (!host)
        return;
    auto* bar = new QScrollBar(direction_ == direction::vertical ? Qt::Vertical : Qt::Horizontal, host);
    bar->setRange(minimum_, maximum_);
    bar->setValue(position_);
    bar->setGeometry(to_qt(area));
    // The owner decides where the thumb goes: after each request the bar is
    // put back where the owner placed it.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, &parent, bar](int action) {
        const scroll_request request = request_of(action);
        // Putting the slider back after a release raises another move action; with the slider up
        // it must not reach the window as tracking.
        if (request == scroll_request::thumb_track && !bar->isSliderDown())
            return;
        // Qt has moved the slider but not yet the value: at 10 with a step of 1 this sends 11, and
        // without a set_position the slider returns to 10.
        send(parent, request, bar->sliderPosition());
        bar->setSliderPosition(position_);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, &parent, bar] {
        send(parent, scroll_request::thumb_position, bar->sliderPosition());
        bar->setSliderPosition(position_);
        send(parent, scroll_request::end_scroll, position_);
    });
    bar->show();
    native_ = std::make_unique<native>();
    native_->bar = bar;
}

void scroll_bar::send(window& parent, scroll_request r, int position)
{
    if (direction_ == direction::vertical)
        parent.vertical_scroll(r, position, this);
    else
        parent.horizontal_scroll(r, position, this);
}

void scroll_bar::destroy()
{
    if (native_ && native_->bar)
        delete native_->bar.data();
    native_.reset();
}

void scroll_bar::move(const rect& area)
{
    if (native_ && native_->bar)
        native_->bar->setGeometry(to_qt(area));
}

void scroll_bar::set_range(int minimum, int maximum)
{
    minimum_ = minimum;
    // std::clamp needs its bounds in order: a range of 5 to 2 becomes 5 to 5, and the position 5.
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    if (native_ && native_->bar)
        native_->bar->setRange(minimum_, maximum_);
}

void scroll_bar::set_position(int position)
{
    position_ = std::clamp(position, minimum_, maximum_);
    if (native_ && native_->bar)
        native_->bar->setValue(position_);
}
