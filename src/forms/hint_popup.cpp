// The handlers that write the hint pop-up: every key hotspot fills, places and shows
// it; a move over the bare picture hides it and gives it back its stored width.
#include "form1.h"
#include "hint_texts.h"
#include "twips.h"

namespace forms {

void Form1::bindHotspots() {
    for (const Hotspot& row : hotspotTable()) {
        frt::Label& hotspot = control<frt::Label>(row.control);
        const std::string_view text = hintText(row.control);
        hotspot.onMouseMove = [this, &row, &hotspot,
                               caption = QString::fromUtf8(text.data(), qsizetype(text.size()))](
                                  int, int, float, float) {
            Hotspot_MouseMove(row, hotspot, caption);
        };
    }
}

void Form1::Image2_MouseMove() {
    Form2().hide();
    hideMarkers();
    Form2().setWidth(5490);
}

// Each operation names the pop-up anew, so the first one of the run creates it hidden.
// Positions are client-area twips given to the pop-up as screen twips, unconverted.
void Form1::Hotspot_MouseMove(const Hotspot& row, frt::Label& hotspot, const QString& text) {
    if (row.marker == Marker::NumLock) showNumLockMarker();
    if (row.marker == Marker::CapsLock) showCapsLockMarker();

    Form2().Label1.setCaption(text);

    frt::beginChecked();
    const double height = hotspot.height();
    const double top =
        row.doubleOffset ? height + height + hotspot.top() : height * 1.5 + hotspot.top();
    Form2().setTop(frt::checkedSingle(top));

    Form2().setHeight(row.popupHeight);

    frt::beginChecked();
    const double left = double(hotspot.width()) / 2 + hotspot.left();
    Form2().setLeft(frt::checkedSingle(left));

    if (row.widthBeforeShow) Form2().setWidth(*row.widthBeforeShow);
    Form2().show();
    if (row.widthAfterShow) Form2().setWidth(*row.widthAfterShow);
}

}  // namespace forms
