import QtQuick

// A text drawn exactly as given, never read as markup. Names, aliases, tags, quote fields and
// messages come from the user's files or from the network: a "<img src=...>" in one of them must
// show as those characters and load nothing.
Text {
    textFormat: Text.PlainText
}
