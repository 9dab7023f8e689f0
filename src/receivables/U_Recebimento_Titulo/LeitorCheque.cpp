#include "LeitorCheque.h"

#include "platform/db/Dataset.h"

#include <QRegularExpression>

namespace zorva {

PortaLeitorCheque PortaDosParametros(PortaLeitorCheque atual, const db::Dataset& parametros)
{
    const auto texto = [&parametros](const char* coluna) { return parametros.FieldByName(QLatin1String(coluna)).AsString(); };
    atual.porta = texto("porta_leitor");
    const qint64 baud = parametros.FieldByName(QStringLiteral("bits_segundos_leitor")).AsInteger();
    if (baud == 2400 || baud == 4800 || baud == 9600 || baud == 14400 || baud == 19200 || baud == 38400)
        atual.baud = qint32(baud);
    const qint64 dados = parametros.FieldByName(QStringLiteral("bits_dados_leitor")).AsInteger();
    if (dados >= 5 && dados <= 8)
        atual.dados = QSerialPort::DataBits(dados);
    const double parada = parametros.FieldByName(QStringLiteral("Bits_Parada_leitor")).AsFloat();
    atual.parada = parada == 1.0 ? QSerialPort::OneStop : parada == 1.5 ? QSerialPort::OneAndHalfStop : QSerialPort::TwoStop;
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

TComPortCheque::TComPortCheque(QObject* owner) : QObject(owner)
{
    connect(&porta_, &QSerialPort::readyRead, this, [this] {
        for (const QString& linha : quadros_.recebe(porta_.readAll()))
            if (OnPacket)
                OnPacket(linha);
    });
}

void TComPortCheque::Abre(const PortaLeitorCheque& configuracao)
{
    Close();
    configuracao_ = configuracao;
    if (configuracao.parada == QSerialPort::OneAndHalfStop)
        throw std::runtime_error("stop bits 1.5");
    static const QRegularExpression windows(QStringLiteral("^COM([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto achado = windows.match(configuracao.porta.trimmed());
    porta_.setPortName(achado.hasMatch() ? QStringLiteral("/dev/ttyS%1").arg(achado.captured(1).toInt() - 1)
                                         : configuracao.porta.trimmed());
    if (!porta_.open(QIODevice::ReadWrite))
        throw std::runtime_error(porta_.errorString().toStdString());
    porta_.setBaudRate(configuracao.baud);
    porta_.setDataBits(configuracao.dados);
    porta_.setStopBits(configuracao.parada);
    porta_.setParity(configuracao.paridade);
    porta_.setFlowControl(configuracao.fluxo);
    porta_.setDataTerminalReady(false);
    porta_.setRequestToSend(false);
    quadros_ = QuadrosCmc7();
    if (OnConnect)
        OnConnect(true);
}

void TComPortCheque::Close()
{
    if (!porta_.isOpen())
        return;
    porta_.close();
    if (OnConnect)
        OnConnect(false);
}

} // namespace zorva
