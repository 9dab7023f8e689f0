#pragma once
// A boleto file handed to the desktop, as the desktop's program finds it at that moment (the
// screen's private folder goes when the screen closes): whether it stands in a folder of the
// user's own (no access for group or others) below the system's temporary folder, and what qpdf
// and pdftotext read of it.
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace zorva::boleto_test {

struct ArquivoEntregue {
    QString caminho;
    bool pastaPrivada = false;
    QString verificacao; // qpdf --check
    QString paginas;     // qpdf --show-npages
    QString texto;       // pdftotext
};

inline ArquivoEntregue entregue(const QString& caminho)
{
    const auto saida = [](const QString& programa, const QStringList& argumentos) {
        QProcess processo;
        processo.start(programa, argumentos);
        processo.waitForFinished(60000);
        return QString::fromUtf8(processo.readAllStandardOutput());
    };
    const QFileInfo pasta(QFileInfo(caminho).absolutePath());
    constexpr auto alheios = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                             | QFileDevice::WriteOther | QFileDevice::ExeOther;
    ArquivoEntregue a;
    a.caminho = caminho;
    a.pastaPrivada = QFileInfo::exists(caminho) && (pasta.permissions() & alheios) == 0
                     && pasta.absoluteFilePath() != QFileInfo(QDir::tempPath()).absoluteFilePath()
                     && pasta.absoluteFilePath().startsWith(QFileInfo(QDir::tempPath()).absoluteFilePath());
    a.verificacao = saida(QStringLiteral("qpdf"), {QStringLiteral("--check"), caminho});
    a.paginas = saida(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), caminho}).trimmed();
    a.texto = saida(QStringLiteral("pdftotext"), {caminho, QStringLiteral("-")});
    return a;
}

} // namespace zorva::boleto_test
