.pragma library

// The one way to put a value into styled text built on purpose (coloured letters, bold parts):
// whatever the value holds is shown as its characters, never read as markup.
function escape(value) {
    return String(value).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                        .replace(/"/g, "&quot;")
}
