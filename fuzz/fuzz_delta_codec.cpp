// Stored note text through the document codec: whatever decodes must save to a Delta that loads
// and saves back to itself.
#include "common/delta/DeltaCodec.h"

#include <QJsonDocument>
#include <QTextDocument>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The empty handler drops what Qt logs; the reports below go straight to stderr through
    // fprintf, so they still show.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    // Bytes the codec refuses end the run without a finding; the round trip is demanded only of
    // input that decoded.
    if (!vantora::DeltaCodec::decode(bytes, &first))
        return 0;
    const QJsonArray saved = vantora::DeltaCodec::encode(&first);
    QTextDocument second;
    QString error;
    if (!vantora::DeltaCodec::decode(vantora::delta::toJson(saved), &second, &error)) {
        fprintf(stderr, "saved note does not load: %s\n", qPrintable(error));
        abort();
    }
    // The second pass is held against the first save, not the input bytes, so decoding may
    // normalise what it reads. From then on both the operations and the plain text must stay the
    // same.
    if (vantora::DeltaCodec::encode(&second) != saved ||
        second.toPlainText() != first.toPlainText()) {
        fprintf(stderr, "saved note changes when loaded again:\n%s\n%s\n",
                vantora::delta::toJson(saved).constData(),
                vantora::DeltaCodec::encodeJson(&second).constData());
        abort();
    }
    return 0;
}
