#pragma once
// The serial bar-code reader of the workstation: a port opened with the workstation's settings
// (zorva_pcp.parametro_balanca), whose bytes are cut into codes at each CR LF.
//
//     TComPortLeitor leitor;
//     leitor.OnPacket = [](const QString& codigo) { ... };
//     leitor.Abre(ConfiguracaoDosParametros(leitor.configuracao(), parametros));
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <functional>

namespace zorva {

namespace db {
class Dataset;
}

struct ConfiguracaoLeitor {
    QString porta = QStringLiteral("COM2");
    qint32 baud = 9600;
    QSerialPort::DataBits dados = QSerialPort::Data8;
    QSerialPort::StopBits parada = QSerialPort::OneStop;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::FlowControl fluxo = QSerialPort::HardwareControl;
};

// The settings row over the current configuration: a rate or a number of data bits outside the
// accepted ones, or an unknown flow control, keeps what the configuration had; stop bits 1 and
// 1.5 are taken as such and anything else is two; an unknown parity is space parity.
ConfiguracaoLeitor ConfiguracaoDosParametros(ConfiguracaoLeitor atual, const db::Dataset& parametros);

// The port name of the settings as this system opens it: a Windows name (COM1) becomes the
// first serial device (/dev/ttyS0); anything else is taken as a device path.
QString DispositivoDaPorta(const QString& porta);

// The codes ended by CR LF in what arrived so far, taken out of it; what follows the last CR LF
// stays for the next bytes. Noise that never ends a line is dropped once it grows past 4 KiB.
QStringList CortaPacotes(QByteArray& pendente);

class TComPortLeitor : public QObject {
    Q_OBJECT
public:
    explicit TComPortLeitor(QObject* owner = nullptr);
    ~TComPortLeitor() override;

    const ConfiguracaoLeitor& configuracao() const { return configuracao_; }
    bool Connected() const;
    // Opens the port with the configuration; throws std::runtime_error when it cannot.
    void Abre(const ConfiguracaoLeitor& configuracao);
    void Close();

    // One code read, without its CR LF; and the connection state as it changes.
    std::function<void(const QString&)> OnPacket;
    std::function<void(bool)> OnConnect;

private:
    void recebe();
    QSerialPort porta_;
    ConfiguracaoLeitor configuracao_;
    QByteArray pendente_;
};

} // namespace zorva
