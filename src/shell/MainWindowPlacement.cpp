/*
 * Computes the first-run rectangle by growing the designed size to the content, then shrinking and
 * moving it onto the screen; an empty screen skips the second part.
 */
#include "MainWindowPlacement.h"

#include <algorithm>

namespace shell {

QRect FirstRunNormalPlace(const QRect& designed, const QSize& content, const QRect& screen) {
    int width = designed.width();
    int height = designed.height();
    if (content.width() > width) {
        // Uses the old width, so it must run before width changes: 800 x 600 with content 1000
        // wide gives height 750.
        height = static_cast<int>(static_cast<long long>(height) * content.width() / std::max(width, 1));
        width = content.width();
    }
    height = std::max(height, content.height());
    if (screen.isEmpty())
        return QRect(designed.topLeft(), QSize(width, height));
    width = std::min(width, screen.width());
    height = std::min(height, screen.height());
    // The size was capped first, so the upper bound is not below the lower one, as std::clamp
    // requires. The +1 is there because QRect::right() is left + width - 1.
    const int left = std::clamp(designed.left(), screen.left(), screen.right() + 1 - width);
    const int top = std::clamp(designed.top(), screen.top(), screen.bottom() + 1 - height);
    return QRect(left, top, width, height);
}

} // namespace shell
