/*
 * Builds a form of combo boxes from a reader configuration and turns the user's choices back into
 * one. Each constant list pairs by index with the texts of one combo, so a position carries the
 * choice both ways: the constructor looks up the index of the current value, and configuracao()
 * uses the chosen index to fetch the value. The port is the exception and travels as text. The
 * configuration given at construction is kept as a copy, and the result starts from it.
 */
#include "ConfiguraPortaLeitor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace zorva {

namespace {

// The baud texts are generated from this list, so a new rate needs a change here alone. The other
// lists have their texts written out in the constructor, in the same order, and both places must
// change together.
const QList<qint32> kTaxas = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
const QList<QSerialPort::DataBits> kDados = {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                             QSerialPort::Data8};
// One and a half stop bits are not offered: the serial ports of this system cannot use them.
const QList<QSerialPort::StopBits> kParadas = {QSerialPort::OneStop, QSerialPort::TwoStop};
const QList<QSerialPort::Parity> kParidades = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                               QSerialPort::MarkParity, QSerialPort::SpaceParity};
const QList<QSerialPort::FlowControl> kFluxos = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                                 QSerialPort::SoftwareControl};

template <class T>
int Posicao(const QList<T>& lista, T valor)
{
    // A value missing from the list gives -1, which stands for no choice. For example, 9600 is at
    // index 3 of kTaxas, while one and a half stop bits gives -1 in kParadas.
    return int(lista.indexOf(valor));
}

ui::TComboBox* Lista(QWidget* pai, const QString& nome, const QStringList& itens, int item)
{
    auto* combo = new ui::TComboBox(pai, nome);
    combo->setItems(itens);
    combo->setItemIndex(item);
    return combo;
}

} // namespace

TF_ConfiguraPortaLeitor::TF_ConfiguraPortaLeitor(const ConfiguracaoLeitor& atual, QWidget* owner)
    : ui::TForm(owner, QStringLiteral("F_ConfiguraPortaLeitor")), atual_(atual)
{
    setCaption(QStringLiteral("Settings"));
    auto* coluna = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    coluna->addLayout(campos);

    cbPorta = new ui::TComboBox(this, QStringLiteral("cbPorta"), ui::csDropDown);
    QStringList portas;
    for (const QSerialPortInfo& porta : QSerialPortInfo::availablePorts())
        portas << porta.systemLocation();
    // The configuration may hold a name such as COM2, which is not among the device paths the
    // system lists. Adding it at the front keeps the current port among the choices.
    if (!portas.contains(atual.porta))
        portas.prepend(atual.porta);
    cbPorta->setItems(portas);
    cbPorta->setText(atual.porta);
    campos->addRow(QStringLiteral("Port"), cbPorta);

    QStringList taxas;
    for (qint32 taxa : kTaxas)
        taxas << QString::number(taxa);
    cbBaud = Lista(this, QStringLiteral("cbBaud"), taxas, Posicao(kTaxas, atual.baud));
    campos->addRow(QStringLiteral("Baud rate"), cbBaud);
    cbDados = Lista(this, QStringLiteral("cbDados"), {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                                      QStringLiteral("8")},
                    Posicao(kDados, atual.dados));
    campos->addRow(QStringLiteral("Data bits"), cbDados);
    cbParada = Lista(this, QStringLiteral("cbParada"), {QStringLiteral("1"), QStringLiteral("2")},
                     Posicao(kParadas, atual.parada));
    campos->addRow(QStringLiteral("Stop bits"), cbParada);
    cbParidade = Lista(this, QStringLiteral("cbParidade"),
                       {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"), QStringLiteral("Mark"),
                        QStringLiteral("Space")},
                       Posicao(kParidades, atual.paridade));
    campos->addRow(QStringLiteral("Parity"), cbParidade);
    cbFluxo = Lista(this, QStringLiteral("cbFluxo"),
                    {QStringLiteral("None"), QStringLiteral("Hardware"), QStringLiteral("Software")},
                    Posicao(kFluxos, atual.fluxo));
    campos->addRow(QStringLiteral("Flow control"), cbFluxo);

    auto* botoes = new QHBoxLayout;
    coluna->addLayout(botoes);
    B_OK = new ui::TButton(this, QStringLiteral("B_OK"), QStringLiteral("OK"));
    B_OK->ModalResult = ui::mrOk;
    B_Cancela = new ui::TButton(this, QStringLiteral("B_Cancela"), QStringLiteral("Cancel"));
    B_Cancela->ModalResult = ui::mrCancel;
    botoes->addStretch();
    botoes->addWidget(B_OK);
    botoes->addWidget(B_Cancela);
}

// A list left without a choice keeps what the configuration had.
ConfiguracaoLeitor TF_ConfiguraPortaLeitor::configuracao() const
{
    ConfiguracaoLeitor c = atual_;
    // A blank port field counts as no choice, so the previous port stays; otherwise the spaces
    // around the name are dropped.
    if (!cbPorta->Text().trimmed().isEmpty())
        c.porta = cbPorta->Text().trimmed();
    const auto escolha = [](const ui::TComboBox* combo, const auto& lista, auto& destino) {
        // The lower bound catches -1, the index of a combo without a choice; reading the list with
        // it would be out of range. The target field then keeps the value copied from atual_.
        if (combo->ItemIndex() >= 0 && combo->ItemIndex() < lista.size())
            destino = lista[combo->ItemIndex()];
    };
    escolha(cbBaud, kTaxas, c.baud);
    escolha(cbDados, kDados, c.dados);
    escolha(cbParada, kParadas, c.parada);
    escolha(cbParidade, kParidades, c.paridade);
    escolha(cbFluxo, kFluxos, c.fluxo);
    return c;
}

} // namespace zorva
