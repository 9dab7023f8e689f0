#include "LeitorCheque.h"

#include "platform/db/Dataset.h"

namespace zorva {

PortaLeitorCheque PortaDosParametros(const PortaLeitorCheque& atual, const db::Dataset& parametros)
{
    return PortaLeitorCheque(ConfiguracaoDosParametros(atual, parametros));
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
    porta_.setPortName(DispositivoDaPorta(configuracao.porta));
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
