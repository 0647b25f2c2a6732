/*
 * Shows the desktop's file dialogs and share sheet without blocking the event loop. The three file
 * functions set up and open a QFileDialog, then wait in runFileDialog for its finished signal and
 * return the chosen path, or nullopt if the user cancels. The share sheet works differently: its
 * coroutine ends as soon as the sheet is open, and button handlers do the rest. Dialogs are placed
 * over m_window before they open.
 */
#include "DesktopServices.h"

#include "common/langs/TranslationLibrary.h"

#include <QClipboard>
#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Matches by prefix, so "en" and "en_US" both count as English; every other language gets the
// Chinese text.
bool english() {
    return vantora::currentLanguage().startsWith(QLatin1String("en"));
}
QString say(const char* zh, const char* en) {
    return english() ? QString::fromUtf8(en) : QString::fromUtf8(zh);
}

// Ties the dialog to the app window, which is a QWindow and so cannot be its widget parent. Call
// it before open(), so the relation holds when the dialog appears. Without a window the dialog
// stands alone.
void placeOver(QWidget* dialog, QWindow* window) {
    if (!window)
        return;
    dialog->winId(); // creates the native window so it can be made transient
    if (QWindow* handle = dialog->windowHandle())
        handle->setTransientParent(window);
}

// Takes over a dialog that is already open and disposes of it. The selection is read before
// deletion is requested, and deleteLater is used because the coroutine may resume from within the
// dialog's own signal.
QCoro::Task<std::optional<QString>> runFileDialog(QFileDialog* dialog) {
    const int result = co_await qCoro(dialog, &QFileDialog::finished);
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}

QFileDialog* openDialog(const vantora::FilePickOptions& options, QWindow* window) {
    auto* dialog = new QFileDialog(nullptr, options.title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters = options.nameFilters;
    // The built-in image filter is a fallback: with imagesOnly set and a caller's own filter such
    // as "*.svg", the caller's filter stands alone.
    if (options.imagesOnly && filters.isEmpty())
        filters << say("图片 (*.png *.jpg *.jpeg *.gif *.webp *.bmp)",
                       "Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)");
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    placeOver(dialog, window);
    dialog->open();
    return dialog;
}

} // namespace

QCoro::Task<std::optional<QString>> DesktopDialogs::pickFile(vantora::FilePickOptions options) {
    QFileDialog* dialog = openDialog(options, m_window);
    auto result = runFileDialog(dialog);
    co_return co_await result;
}

QCoro::Task<std::optional<QString>> DesktopDialogs::openLocation(vantora::FilePickOptions options) {
    QFileDialog* dialog = openDialog(options, m_window);
    auto result = runFileDialog(dialog);
    co_return co_await result;
}

QCoro::Task<std::optional<QString>> DesktopDialogs::saveLocation(QString suggestedName,
                                                                 QString title) {
    // The dialog has no parent, so runFileDialog is what frees it.
    auto* dialog = new QFileDialog(nullptr, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The user may type the name of a file that does not exist yet, which ExistingFile would
    // refuse.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Set after the directory, so the suggested name applies within the documents folder.
    dialog->selectFile(suggestedName);
    placeOver(dialog, m_window);
    dialog->open();
    auto result = runFileDialog(dialog);
    co_return co_await result;
}

// A small sheet for the desktop: keep a copy of the shared files somewhere, or copy their paths
// (or the shared text) to the clipboard.
QCoro::Task<void> DesktopDialogs::share(vantora::ShareRequest request) {
    auto* sheet = new QDialog;
    sheet->setWindowTitle(request.subject.isEmpty() ? say("分享", "Share") : request.subject);
    auto* layout = new QVBoxLayout(sheet);
    // The label shows the text first, then bare file names: the text "Hi" with /a/x.png gives two
    // lines, "Hi" and "x.png".
    QStringList lines;
    if (!request.text.isEmpty())
        lines << request.text;
    for (const QString& file : std::as_const(request.files))
        lines << QFileInfo(file).fileName();
    auto* label = new QLabel(lines.join(QLatin1Char('\n')), sheet);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    layout->addWidget(label);

    auto* buttons = new QDialogButtonBox(sheet);
    // The handlers run after this coroutine has ended and `request` is gone, so they capture their
    // own copies of the files or the text.
    const QStringList files = request.files;
    if (!files.isEmpty()) {
        auto* save =
            buttons->addButton(say("保存副本到…", "Save a copy to…"), QDialogButtonBox::ActionRole);
        QObject::connect(save, &QPushButton::clicked, sheet, [sheet, files] {
            // One file can be given a new name on saving; several go into a chosen folder under
            // their own names.
            if (files.size() == 1) {
                auto* dialog = new QFileDialog(sheet, say("保存副本", "Save a copy"));
                dialog->setAcceptMode(QFileDialog::AcceptSave);
                dialog->selectFile(QFileInfo(files.first()).fileName());
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                QObject::connect(dialog, &QFileDialog::fileSelected, sheet,
                                 [sheet, source = files.first()](const QString& target) {
                                     QFile::remove(target);
                                     if (QFile::copy(source, target))
                                         sheet->accept();
                                 });
                dialog->open();
                return;
            }
            auto* dialog = new QFileDialog(sheet, say("保存副本到文件夹", "Save copies to folder"));
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(
                dialog, &QFileDialog::fileSelected, sheet, [sheet, files](const QString& dir) {
                    for (const QString& file : files)
                        QFile::copy(file, QDir(dir).filePath(QFileInfo(file).fileName()));
                    sheet->accept();
                });
            dialog->open();
        });
        auto* copy = buttons->addButton(say("复制路径", "Copy path"), QDialogButtonBox::ActionRole);
        QObject::connect(copy, &QPushButton::clicked, sheet, [sheet, files] {
            // Full paths go to the clipboard, one per line, although the label shows only names.
            QGuiApplication::clipboard()->setText(files.join(QLatin1Char('\n')));
            sheet->accept();
        });
    } else {
        auto* copy = buttons->addButton(say("复制文字", "Copy text"), QDialogButtonBox::ActionRole);
        QObject::connect(copy, &QPushButton::clicked, sheet, [sheet, text = request.text] {
            QGuiApplication::clipboard()->setText(text);
            sheet->accept();
        });
    }
    // Close has the reject role and so arrives as rejected. The buttons above have the action
    // role, which sends neither accepted nor rejected, so they need their own clicked handlers.
    buttons->addButton(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    layout->addWidget(buttons);

    // Nobody awaits the sheet, so it deletes itself when accepted, rejected or closed, and its
    // child widgets go with it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    placeOver(sheet, m_window);
    sheet->open();
    co_return;
}
