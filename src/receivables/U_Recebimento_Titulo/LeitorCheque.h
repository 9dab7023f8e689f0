#pragma once
// The workstation's serial CMC-7 cheque reader: a port opened with the settings of the
// workstation's peripherals row (zorva_pcp.parametro_balanca), whose bytes are cut into framed
// lines (QuadrosCmc7).
#include "LeituraCheque.h"

#include <QObject>
#include <QSerialPort>
#include <functional>

namespace zorva {

namespace db {
class Dataset;
}

struct PortaLeitorCheque {
    QString porta = QStringLiteral("COM2");
    qint32 baud = 2400;
    QSerialPort::DataBits dados = QSerialPort::Data7;
    QSerialPort::StopBits parada = QSerialPort::OneStop;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::FlowControl fluxo = QSerialPort::NoFlowControl;
};

// The peripherals row over the current settings: a speed or a number of data bits outside the
// accepted ones, or an unknown flow control, keeps the current one; stop bits 1 and 1.5 are taken
// as such and anything else is two; an unknown parity is space parity.
PortaLeitorCheque PortaDosParametros(PortaLeitorCheque atual, const db::Dataset& parametros);

class TComPortCheque : public QObject {
    Q_OBJECT
public:
    explicit TComPortCheque(QObject* owner = nullptr);

    const PortaLeitorCheque& configuracao() const { return configuracao_; }
    bool Connected() const { return porta_.isOpen(); }
    // Opens the port; throws std::runtime_error when it cannot. A Windows name (COM1) is the
    // first serial device (/dev/ttyS0); anything else is a device path.
    void Abre(const PortaLeitorCheque& configuracao);
    void Close();

    // One framed line, without its start and stop strings; the connection as it changes.
    std::function<void(const QString&)> OnPacket;
    std::function<void(bool)> OnConnect;

private:
    QSerialPort porta_;
    PortaLeitorCheque configuracao_;
    QuadrosCmc7 quadros_;
};

} // namespace zorva
