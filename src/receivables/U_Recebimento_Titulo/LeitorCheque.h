#pragma once
// The workstation's serial CMC-7 cheque reader: a port opened with the settings of the
// workstation's peripherals row (zorva_pcp.parametro_balanca), whose bytes are cut into framed
// lines (QuadrosCmc7).
#include "LeituraCheque.h"
#include "shell/LeitorCodBar.h"

#include <QObject>
#include <QSerialPort>
#include <functional>

namespace zorva {

namespace db {
class Dataset;
}

// The cheque reader's settings until the workstation's row is applied: COM2, 2400 baud, 7 data
// bits, no parity, one stop bit, no flow control.
struct PortaLeitorCheque : ConfiguracaoLeitor {
    PortaLeitorCheque()
    {
        baud = 2400;
        dados = QSerialPort::Data7;
        fluxo = QSerialPort::NoFlowControl;
    }
    explicit PortaLeitorCheque(const ConfiguracaoLeitor& outra) : ConfiguracaoLeitor(outra) {}
};

// The peripherals row over the current settings (ConfiguracaoDosParametros).
PortaLeitorCheque PortaDosParametros(const PortaLeitorCheque& atual, const db::Dataset& parametros);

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
