/*
 * Holds the app's icons as a constant table of SVG path strings and turns one into a painter path
 * on request. appIconShape scans the table for the name, has parseSvgPathData read the string, and
 * returns the path with the row's solid flag. Nothing is cached, so each call parses again and the
 * caller owns the result. Adding an icon takes only a new row, drawn on the 24 x 24 grid.
 */
#include "common/styles/AppIconSet.h"

#include "common/core/Logging.h"
#include "common/styles/SvgPathData.h"

namespace vantora {

namespace {

// The views point at string literals, which live as long as the program, so the table owns and
// copies no text.
struct IconSource {
    QStringView name;
    // SVG path syntax, where capital letters take absolute coordinates and small ones relative. In
    // "M12 5V19M5 12H19" the pen goes to (12, 5), draws down to (12, 19), moves to (5, 12) and
    // draws across to (19, 12), which makes a plus sign.
    QStringView pathData;
    // Rows that leave this out are line icons. A solid row has to give the outline of its shape,
    // since it is filled and not stroked.
    bool solid = false;
};

// The icon set. Strokes of width 2 with round caps; closed sub-paths can be filled.
const IconSource kIcons[] = {
    {u"add", u"M12 5V19M5 12H19"},
    {u"back", u"M15 5L8 12L15 19"},
    {u"save", u"M4.5 4H16L19.5 7.5V20H4.5ZM8 4V9H15V4M8 20V14H16V20"},
    {u"edit", u"M4 20H8L19 9L15 5L4 16ZM13 7L17 11"},
    {u"close", u"M6.5 6.5L17.5 17.5M17.5 6.5L6.5 17.5"},
    {u"delete", u"M4 7H20M9.5 7V4.5H14.5V7M6.5 7L7.5 20H16.5L17.5 7ZM10 11V16M14 11V16"},
    {u"trendUp", u"M3 17L9 11L13 15L20.5 7.5M15 7H21V13"},
    {u"trendFlat", u"M3 12H20M16 8L20 12L16 16"},
    {u"chart", u"M4 4V20H20M7 15L11 11L14 14L20 8M16 8H20V12"},
    {u"note", u"M6 3H14L19 8V21H6ZM14 3V8H19M9 13H16M9 17H14"},
    {u"pin", u"M9 3.5H15M10 3.5V9.5L7 13.5H17L14 9.5V3.5M12 13.5V20.5"},
    {u"star", u"M12 3L14.7 8.6L20.6 9.3L16.3 13.4L17.5 19.3L12 16.3L6.5 19.3L7.7 13.4"
              u"L3.4 9.3L9.3 8.6Z"},
    {u"tag", u"M3.5 11.5V3.5H11.5L20.5 12.5L12.5 20.5ZM9 7.5A1.5 1.5 0 1 1 6 7.5"
             u"A1.5 1.5 0 1 1 9 7.5Z"},
    {u"tags", u"M2.5 11V4H9.5L17.5 12L10.5 19ZM7.5 7.5A1 1 0 1 1 5.5 7.5"
              u"A1 1 0 1 1 7.5 7.5ZM13 4L21.5 12.5L14.5 19.5"},
    {u"restore", u"M4 4V9H9M4.8 9A8 8 0 1 1 4 12.5M12 8V12L15 14"},
    {u"refresh", u"M20 4V9H15M19.2 9A8 8 0 1 0 20 12.5"},
    {u"search", u"M17 10.5A6.5 6.5 0 1 1 4 10.5A6.5 6.5 0 1 1 17 10.5ZM15.3 15.3L20 20"},
    {u"filter", u"M3.5 5H20.5L14 12.5V18.5L10 20.5V12.5Z"},
    {u"filterOff", u"M3.5 5H20.5L14 12.5V18.5L10 20.5V12.5ZM3 3L21 21"},
    {u"menu", u"M4 6H20M4 12H20M4 18H20"},
    {u"arrowUp", u"M12 19.5V4.5M6.5 10L12 4.5L17.5 10"},
    {u"arrowDown", u"M12 4.5V19.5M6.5 14L12 19.5L17.5 14"},
    {u"message", u"M4 5H20V16H10L6 20V16H4Z"},
    {u"trade", u"M4 8H18M14.5 4.5L18 8L14.5 11.5M20 16H6M9.5 12.5L6 16L9.5 19.5"},
    {u"calendar", u"M4 6H20V20H4ZM4 10H20M8 3.5V7.5M16 3.5V7.5"},
    {u"chevronLeft", u"M14.5 6L8.5 12L14.5 18"},
    {u"chevronRight", u"M9.5 6L15.5 12L9.5 18"},
    {u"dropDown", u"M7 10L12 15L17 10"},
    {u"check", u"M5 12.5L10 17L19 7.5"},
    // Outside stock pages, the link picker and its rows.
    {u"link", u"M10 14A4 4 0 0 0 15.7 14L18.5 11.2A4 4 0 0 0 12.8 5.5L11.5 6.8"
              u"M14 10A4 4 0 0 0 8.3 10L5.5 12.8A4 4 0 0 0 11.2 18.5L12.5 17.2"},
    {u"eye", u"M2.5 12C4.8 7.6 8.1 5.5 12 5.5S19.2 7.6 21.5 12C19.2 16.4 15.9 18.5 12 18.5"
             u"S4.8 16.4 2.5 12ZM15 12A3 3 0 1 1 9 12A3 3 0 1 1 15 12Z"},
    {u"dragHandle", u"M5 9H19M5 15H19"},
    {u"candlestick", u"M7 3V21M5 7H9V15H5ZM17 3V21M15 9H19V17H15Z"},
    {u"profile", u"M3 5H21V19H3ZM11 10A2 2 0 1 1 7 10A2 2 0 1 1 11 10Z"
                 u"M5.5 16C6 14.5 7.3 13.5 9 13.5S12 14.5 12.5 16M14.5 9.5H18.5"
                 u"M14.5 13H18.5"},
    {u"radar", u"M21 12A9 9 0 1 1 3 12A9 9 0 1 1 21 12ZM16 12A4 4 0 1 1 8 12"
               u"A4 4 0 1 1 16 12ZM12 12L18.4 5.6"},
    {u"shield", u"M12 3L20 6V11.5C20 16 16.5 19.5 12 21C7.5 19.5 4 16 4 11.5V6Z"
                u"M8.5 12L11 14.5L15.5 9.5"},
    {u"lightbulb", u"M9.5 18H14.5M10.5 21H13.5M12 3A6 6 0 0 0 8.5 13.9"
                   u"C9.3 14.6 9.5 15.4 9.5 16H14.5C14.5 15.4 14.7 14.6 15.5 13.9"
                   u"A6 6 0 0 0 12 3Z"},
    {u"event", u"M4 6H20V20H4ZM4 10H20M8 3V7M16 3V7M8 14H11V17H8Z"},
    {u"analytics", u"M4 20H20M6.5 20V13M10.5 20V8M14.5 20V11M18.5 20V5"},
    {u"stethoscope", u"M6 3V9A4 4 0 0 0 14 9V3M10 13V16A4 4 0 0 0 18 16V14.5"
                     u"M20 12.5A2 2 0 1 1 16 12.5A2 2 0 1 1 20 12.5Z"},
    {u"assessment", u"M8 4.5H5.5V21H18.5V4.5H16M8 3H16V6H8ZM8.5 13.5L11 16L15.5 11"},
    {u"insights", u"M3.5 17A8.5 8.5 0 1 1 20.5 17ZM12 15L15.5 9.5"},
    {u"finance", u"M21 12A9 9 0 1 1 3 12A9 9 0 1 1 21 12ZM9 7.5L12 11.5L15 7.5"
                 u"M12 11.5V17M9 12.5H15M9 15H15"},
    {u"inbox",
     u"M19 3H4.99C3.88 3 3.01 3.89 3.01 5L3 19c0 1.1.88 2 1.99 2H19c1.1 0 2-.9 2-2V5"
     u"c0-1.11-.9-2-2-2zm0 12h-4c0 1.66-1.35 3-3 3s-3-1.34-3-3H4.99V5H19v10z",
     true},
    {u"arrowForward", u"M6.23 20.23 8 22l10-10L8 2 6.23 3.77 14.46 12z", true},
};

} // namespace

// An unknown name is an ordinary result here, not an error: it returns nothing and logs nothing,
// and the caller decides what to show.
std::optional<AppIconShape> appIconShape(QStringView name) {
    for (const IconSource& icon : kIcons) {
        // Names compare exactly, including case, so "trendup" does not find "trendUp". The scan
        // stops at the first match, so a second row of the same name would never be reached.
        if (icon.name != name)
            continue;
        SvgPathData read = parseSvgPathData(icon.pathData);
        // Bad path data is logged but does not fail the call: the path the parser handed back is
        // still returned. The log gives the name and position, which lead to the faulty row.
        if (!read.ok())
            qCWarning(lcCore) << "icon" << icon.name << "stops reading at" << read.errorAt;
        return AppIconShape{std::move(read.path), icon.solid};
    }
    return std::nullopt;
}

} // namespace vantora
