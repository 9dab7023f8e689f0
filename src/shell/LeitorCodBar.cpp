/*
 * Turns a row of stored settings into a serial configuration, opens the port with it and cuts the
 * incoming bytes into bar codes. Arriving bytes go from readyRead to recebe, which gathers them in
 * pendente_, lets CortaPacotes take out the finished codes and hands each to OnPacket. The
 * callbacks run directly inside recebe, Abre and Close, so their work delays the reader.
 */
#include "LeitorCodBar.h"

#include "platform/db/Dataset.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace zorva {

ConfiguracaoLeitor ConfiguracaoDosParametros(ConfiguracaoLeitor atual, const db::Dataset& parametros)
{
    const auto texto = [&parametros](const char* coluna) {
        return parametros.FieldByName(QLatin1String(coluna)).AsString();
    };
    atual.porta = texto("porta_leitor");
    const qint64 baud = parametros.FieldByName(QStringLiteral("bits_segundos_leitor")).AsInteger();
    // These are fewer rates than the set-up dialog offers: a row with 57600 over a configuration
    // of 9600 leaves 9600.
    if (baud == 2400 || baud == 4800 || baud == 9600 || baud == 14400 || baud == 19200 || baud == 38400)
        atual.baud = qint32(baud);
    const qint64 dados = parametros.FieldByName(QStringLiteral("bits_dados_leitor")).AsInteger();
    // The enum values equal the number of bits, so a number from 5 to 8 can be cast directly.
    if (dados >= 5 && dados <= 8)
        atual.dados = QSerialPort::DataBits(dados);
    const double parada = parametros.FieldByName(QStringLiteral("Bits_Parada_leitor")).AsFloat();
    atual.parada = parada == 1.0   ? QSerialPort::OneStop
                   : parada == 1.5 ? QSerialPort::OneAndHalfStop
                                   : QSerialPort::TwoStop;
    const QString paridade = texto("Paridade_leitor");
    atual.paridade = paridade == QStringLiteral("Nenhum") ? QSerialPort::NoParity
                     : paridade == QStringLiteral("Par")   ? QSerialPort::EvenParity
                     : paridade == QStringLiteral("Ímpar") ? QSerialPort::OddParity
                     : paridade == QStringLiteral("Marca") ? QSerialPort::MarkParity
                                                           : QSerialPort::SpaceParity;
    const QString fluxo = texto("Controle_Fluxo_leitor");
    if (fluxo == QStringLiteral("Nenhum"))
        atual.fluxo = QSerialPort::NoFlowControl;
    else if (fluxo == QStringLiteral("Hardware"))
        atual.fluxo = QSerialPort::HardwareControl;
    else if (fluxo == QStringLiteral("Software"))
        atual.fluxo = QSerialPort::SoftwareControl;
    return atual;
}

QString DispositivoDaPorta(const QString& porta)
{
    static const QRegularExpression windows(QStringLiteral("^COM([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto achado = windows.match(porta.trimmed());
    // Windows counts its ports from 1 and the serial devices here count from 0, so COM2 becomes
    // /dev/ttyS1.
    if (achado.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(achado.captured(1).toInt() - 1);
    return porta.trimmed();
}

TComPortLeitor::TComPortLeitor(QObject* owner) : QObject(owner)
{
    connect(&porta_, &QSerialPort::readyRead, this, [this] { recebe(); });
}

TComPortLeitor::~TComPortLeitor() = default;

bool TComPortLeitor::Connected() const
{
    return porta_.isOpen();
}

void TComPortLeitor::Abre(const ConfiguracaoLeitor& configuracao)
{
    Close();
    // Stored before the checks, so after a failed opening configuracao() already returns the
    // refused configuration. The previous connection is closed by then too.
    configuracao_ = configuracao;
    if (configuracao.parada == QSerialPort::OneAndHalfStop)
        throw std::runtime_error("stop bits 1.5");
    porta_.setPortName(DispositivoDaPorta(configuracao.porta));
    if (!porta_.open(QIODevice::ReadWrite))
        throw std::runtime_error(porta_.errorString().toStdString());
    porta_.setBaudRate(configuracao.baud);
    porta_.setDataBits(configuracao.dados);
    porta_.setStopBits(configuracao.parada);
    porta_.setParity(configuracao.paridade);
    porta_.setFlowControl(configuracao.fluxo);
    // Half a code left from the previous connection would otherwise be joined to the first code of
    // this one.
    pendente_.clear();
    if (OnConnect)
        OnConnect(true);
}

void TComPortLeitor::Close()
{
    // OnConnect(false) reports a real change only; closing a closed port, as Abre does on first
    // use, stays silent.
    if (!porta_.isOpen())
        return;
    porta_.close();
    if (OnConnect)
        OnConnect(false);
}

QStringList CortaPacotes(QByteArray& pendente)
{
    QStringList codigos;
    // With "123\r\n45" pending, the end is found at 3, "123" becomes a code, five bytes are
    // removed and "45" waits for more input.
    for (qsizetype fim = pendente.indexOf("\r\n"); fim >= 0; fim = pendente.indexOf("\r\n")) {
        codigos << QString::fromLatin1(pendente.left(fim));
        pendente.remove(0, fim + 2);
    }
    // Checked after the cutting, so the limit applies to the unfinished tail and complete codes
    // are not lost, however many arrive together.
    if (pendente.size() > 4096)
        pendente.clear();
    return codigos;
}

void TComPortLeitor::recebe()
{
    pendente_ += porta_.readAll();
    // The codes are already out of pendente_ when the first handler runs, so a handler that
    // reopens the port and clears the buffer does not disturb this loop.
    for (const QString& codigo : CortaPacotes(pendente_))
        if (OnPacket)
            OnPacket(codigo);
}

} // namespace zorva
