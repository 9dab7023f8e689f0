// The serial bar-code reader: the workstation's settings as port settings, a code read routed to
// the code edit of the row's bank and modality, and a real pseudo-terminal delivering a code in
// two writes.
#include "FixtureModalidade.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"

#include "shell/LeitorCodBar.h"
#include "shell/U_FuncoesTela.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QTest>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace zorva::modalidade_test {
namespace {

// Follows a bar code from the workstation's settings to the edit that receives it.
// ParametrosLeitor converts a settings row held in memory, the PacotesLeitor and PortaLeitor tests
// call the line cutter and the device naming directly, and DestinoLeitor hands the editor a
// finished code without a port. LeitorNoTerminal joins these steps: the settings name the slave
// side of a pseudo-terminal, FormShow opens it, and bytes written to the master side come out in
// the page's edit. There the settings and the modality must be stored before the editor is shown.
struct CasoParametros {
    const char* nome;
    QVariant baud;
    QVariant dados;
    // A QVariant because the value can be fractional, as 1.5 is.
    QVariant parada;
    QString paridade;
    QString fluxo;
    // Differs from baud when the rate is not one the settings accept: 57600 gives 9600.
    qint32 baudEsperado;
    QSerialPort::DataBits dadosEsperados;
    QSerialPort::StopBits paradaEsperada;
    QSerialPort::Parity paridadeEsperada;
    QSerialPort::FlowControl fluxoEsperado;
};

// Values outside the known ones do not fail, they land on a fixed setting: 57600 baud becomes
// 9600, 9 data bits become 8 and 3 stop bits become 2. Text does not fall back to none: an empty
// parity gives space parity, and both "Xon" and an empty flow control give hardware control. No
// parity and no flow control need the word "Nenhum".
const CasoParametros kParametros[] = {
    {"Padrao", 9600, 8, 1, "Nenhum", "Nenhum", 9600, QSerialPort::Data8, QSerialPort::OneStop, QSerialPort::NoParity,
     QSerialPort::NoFlowControl},
    {"TaxaForaDaListaFica", 57600, 7, 2, "Par", "Software", 9600, QSerialPort::Data7, QSerialPort::TwoStop,
     QSerialPort::EvenParity, QSerialPort::SoftwareControl},
    {"UmEMeioBitDeParada", 38400, 5, 1.5, "Ímpar", "Hardware", 38400, QSerialPort::Data5, QSerialPort::OneAndHalfStop,
     QSerialPort::OddParity, QSerialPort::HardwareControl},
    {"TresBitsDeParadaSaoDois", 2400, 9, 3, "Marca", "Xon", 2400, QSerialPort::Data8, QSerialPort::TwoStop,
     QSerialPort::MarkParity, QSerialPort::HardwareControl},
    {"ParidadeVaziaEEspaco", 14400, 6, 1, "", "", 14400, QSerialPort::Data6, QSerialPort::OneStop, QSerialPort::SpaceParity,
     QSerialPort::HardwareControl},
};

class ParametrosLeitor : public ::testing::TestWithParam<CasoParametros> {};

// The conversion needs no database, so a dataset built in memory with the settings' column names
// is enough.
TEST_P(ParametrosLeitor, ViramAConfiguracaoDaPorta)
{
    const CasoParametros& caso = GetParam();
    db::MemDataset linha;
    linha.AddField(QStringLiteral("PORTA_LEITOR"), db::FieldType::String, 100);
    linha.AddField(QStringLiteral("BITS_SEGUNDOS_LEITOR"), db::FieldType::Integer);
    linha.AddField(QStringLiteral("BITS_DADOS_LEITOR"), db::FieldType::Integer);
    // Float, unlike the other two bit columns, so that 1.5 reaches the conversion unrounded.
    linha.AddField(QStringLiteral("BITS_PARADA_LEITOR"), db::FieldType::Float);
    linha.AddField(QStringLiteral("PARIDADE_LEITOR"), db::FieldType::String, 20);
    linha.AddField(QStringLiteral("CONTROLE_FLUXO_LEITOR"), db::FieldType::String, 20);
    linha.CreateDataSet();
    // The values follow the order of the AddField calls above.
    linha.AppendRecord({"COM3", caso.baud, caso.dados, caso.parada, caso.paridade, caso.fluxo});
    // Starts from a default configuration, over which the row's values are laid.
    const ConfiguracaoLeitor c = ConfiguracaoDosParametros(ConfiguracaoLeitor{}, linha);
    // The port name is kept as stored; turning COM3 into a device path is DispositivoDaPorta's
    // work.
    EXPECT_EQ(c.porta, QStringLiteral("COM3"));
    EXPECT_EQ(c.baud, caso.baudEsperado);
    EXPECT_EQ(c.dados, caso.dadosEsperados);
    EXPECT_EQ(c.parada, caso.paradaEsperada);
    EXPECT_EQ(c.paridade, caso.paridadeEsperada);
    EXPECT_EQ(c.fluxo, caso.fluxoEsperado);
}

INSTANTIATE_TEST_SUITE_P(Leitor, ParametrosLeitor, ::testing::ValuesIn(kParametros), test::CaseName());

// CortaPacotes takes the buffer by reference, returns the finished lines and leaves the unfinished
// rest in it, so the caller can keep appending to the same buffer between reads.
TEST(PacotesLeitor, CodigoSoComFimDeLinha)
{
    // 25 of the code's 44 digits, without a line end: nothing is returned and the digits stay for
    // the next call. The 19 added below complete them.
    QByteArray pendente("3419998760000015075109123");
    EXPECT_TRUE(CortaPacotes(pendente).isEmpty());
    pendente += "4567801234567890001\r\n8264";
    EXPECT_EQ(CortaPacotes(pendente), QStringList{"34199987600000150751091234567801234567890001"});
    EXPECT_EQ(pendente, QByteArray("8264")) << "the start of the next code waits";
    // The 25 pending digits above were kept but 5000 bytes without a line end are emptied, so the
    // length limit lies between the two.
    QByteArray ruido(5000, '\x01');
    EXPECT_TRUE(CortaPacotes(ruido).isEmpty());
    EXPECT_TRUE(ruido.isEmpty()) << "noise that never ends a line is dropped";
    // Two codes in one read come out in order of arrival, with neither the carriage return nor the
    // line feed left on them.
    QByteArray dois("1\r\n2\r\n");
    EXPECT_EQ(CortaPacotes(dois), (QStringList{"1", "2"}));
}

// Windows counts ports from 1 and the Linux devices from 0, so COM1 is ttyS0 and com4, in either
// case of letters, is ttyS3. A name that is already a device path passes unchanged.
TEST(PortaLeitor, NomesDoWindowsViramDispositivos)
{
    EXPECT_EQ(DispositivoDaPorta(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(DispositivoDaPorta(QStringLiteral("com4")), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(DispositivoDaPorta(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

struct CasoDestino {
    const char* nome;
    qint64 banco;
    QString leiaute;
    const char* modalidade;
    // Object name of the line edit in which the code must appear.
    const char* edit;
};

// The bank alone does not decide the edit. Bank 33 sends modality 11 to the edit for bills and
// taxes and 30 to the one for boletos, and bank 237 has a different edit under each of its two
// layouts.
const CasoDestino kDestinos[] = {
    {"BancoDoBrasil", 1, {}, "30", "edtCodBarBB"},
    {"SantanderContas", 33, {}, "11", "edtCodBarraSantanderCtaTriComCodigoBarra"},
    {"SantanderBoleto", 33, {}, "30", "edtCodBarSantander"},
    {"BradescoCnab240Contas", 237, "CNAB 240", "11", "edtCodBarraBradescoCtaTriComCodigoBarra"},
    {"BradescoPagfor", 237, "PAGFOR", "31", "ed_Codigo_Barra"},
    {"SicoobBoleto", 756, {}, "30", "EdtCodBarraSicoob"},
    {"SofisaContas", 637, {}, "11", "EdtCodBarraSofisaCtaTriComCodigoBarra"},
};

class DestinoLeitor : public Modalidades, public ::testing::WithParamInterface<CasoDestino> {};

// MostraTabBanco is not called, so the edit is found from the row's bank and modality and the
// editor's layout, not from the page on display.
TEST_P(DestinoLeitor, CodigoLidoVaiParaOCampoDaPagina)
{
    const CasoDestino& caso = GetParam();
    abre();
    criaEditor();
    novaLinha();
    define("CODIGO_BANCO_MODALIDADE", caso.banco);
    define("MODALIDADE_PAGAMENTO", caso.modalidade);
    tela->leiaute_pagfor = caso.leiaute;
    tela->MainTable = modalidades.get();
    // The spaces on both sides must be gone from the edit, while the 44 digits stay as they are.
    tela->ComDataPacketLeitorPacket(QStringLiteral("  34199987600000150751091234567801234567890001 "));
    EXPECT_EQ(ui::FindControl<QLineEdit>(tela, QLatin1String(caso.edit))->text(),
              QStringLiteral("34199987600000150751091234567801234567890001"));
    // Shorter than the first code, so leftovers of the old text would show as well as an appended
    // one.
    tela->ComDataPacketLeitorPacket(QStringLiteral("8264000000123"));
    EXPECT_EQ(ui::FindControl<QLineEdit>(tela, QLatin1String(caso.edit))->text(), QStringLiteral("8264000000123"))
        << "a second code replaces the first";
    EXPECT_TRUE(valor("CODIGO_BARRA_BOLETO").isNull()) << "nothing is checked or split until Enter or the exit";
}

INSTANTIATE_TEST_SUITE_P(Leitor, DestinoLeitor, ::testing::ValuesIn(kDestinos), test::CaseName());

// The row does have a bank, 104, but the reader has no edit for it, and the user gets the same
// request to inform the bank.
TEST_F(Modalidades, CodigoLidoSemBancoDePaginaAvisa)
{
    abre();
    criaEditor();
    novaLinha();
    define("CODIGO_BANCO_MODALIDADE", 104);
    tela->MainTable = modalidades.get();
    script.acknowledge(QStringLiteral("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"));
    tela->ComDataPacketLeitorPacket(QStringLiteral("123"));
}

// A pseudo-terminal stands for the reader's port: the settings row names its device.
class LeitorNoTerminal : public Modalidades {
protected:
    // openpty writes the slave side's path into nome, and that path serves as the configured port.
    // The slave descriptor is also kept open here, so the terminal survives the editor closing and
    // reopening the port.
    void SetUp() override
    {
        Modalidades::SetUp();
        char nome[256] = {};
        ASSERT_EQ(openpty(&mestre_, &escravo_, nome, nullptr, nullptr), 0);
        dispositivo_ = QString::fromLatin1(nome);
    }
    // The fixture's own teardown comes first, the reverse of SetUp, and the terminal's two ends
    // are closed after it.
    void TearDown() override
    {
        Modalidades::TearDown();
        ::close(mestre_);
        ::close(escravo_);
    }
    // The row is keyed by company 1 and this machine's station name, which is how the editor's
    // settings are told apart from another workstation's. Its rate of 57600 becomes 9600 on the
    // port.
    void parametros(const QVariant& parada)
    {
        db.insert(QStringLiteral("ZORVA_PCP.PARAMETRO_BALANCA"),
                  {{"CODIGO_EMPRESA", 1}, {"ESTACAO", NomeEstacao()}, {"PORTA_LEITOR", dispositivo_},
                   {"BITS_SEGUNDOS_LEITOR", 57600}, {"BITS_DADOS_LEITOR", 8}, {"BITS_PARADA_LEITOR", parada},
                   {"PARIDADE_LEITOR", "Nenhum"}, {"CONTROLE_FLUXO_LEITOR", "Nenhum"}});
    }
    // Writing to the master side is what the port sees as incoming data. A short write fails the
    // assertion, which leaves this helper but not the calling test.
    void envia(const QByteArray& bytes) { ASSERT_EQ(::write(mestre_, bytes.constData(), size_t(bytes.size())), bytes.size()); }
    // Calls FormShow directly instead of opening the editor modally, so the test keeps control
    // afterwards. The port is opened in there, hence any settings row and expected message must be
    // prepared before this call.
    void mostra(qint64 banco, const char* modalidade)
    {
        insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", banco}, {"MODALIDADE_PAGAMENTO", modalidade}, {"VALOR", 10.0}});
        abre();
        criaEditor();
        modalidades->Edit();
        tela->MainTable = modalidades.get();
        tela->FormShow(nullptr);
    }
    int mestre_ = -1;
    int escravo_ = -1;
    QString dispositivo_;
};

// The first write has no line end, so the edit can only fill after the second one: 25 digits plus
// 19 make the 44 expected.
TEST_F(LeitorNoTerminal, CodigoEmDuasPartesChegaAoCampoDaPagina)
{
    parametros(1);
    mostra(341, "31");
    ASSERT_TRUE(tela->ComPortLeitor->Connected());
    EXPECT_EQ(tela->ComPortLeitor->configuracao().baud, 9600) << "57600 is not a rate of the settings";
    EXPECT_TRUE(ui::FindControl<ui::TComLed>(tela, QStringLiteral("ComLed7"))->Lit());
    EXPECT_EQ(ui::FindControl<ui::TLabel>(tela, QStringLiteral("lblCodBarraItau"))->Caption(),
              QStringLiteral("Leitor CodBar ativado"));
    auto* edit = ui::FindControl<QLineEdit>(tela, QStringLiteral("edtCodBarItau"));
    envia("3419998760000015075109123");
    envia("4567801234567890001\r\n");
    // Serial data arrives through the event loop, which qWaitFor keeps running for up to five
    // seconds; a plain sleep would not deliver it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !edit->text().isEmpty(); }, 5000));
    EXPECT_EQ(edit->text(), QStringLiteral("34199987600000150751091234567801234567890001"));
}

// The settings conversion accepts 1.5, as the table above shows; it is the opening of the port
// that refuses it, with a message.
TEST_F(LeitorNoTerminal, UmEMeioBitDeParadaAvisaENaoAbre)
{
    parametros(1.5);
    script.acknowledge(QStringLiteral("1,5 bits de parada"));
    mostra(341, "31");
    EXPECT_FALSE(tela->ComPortLeitor->Connected());
}

// With no row for the station there is no port to open, and that is not treated as an error. The
// captions differ by page: Itaú's goes without a state, the other says "desativado".
TEST_F(LeitorNoTerminal, SemParametrosOLeitorFicaDesligadoSemAviso)
{
    mostra(341, "31");
    EXPECT_FALSE(tela->ComPortLeitor->Connected());
    EXPECT_EQ(ui::FindControl<ui::TLabel>(tela, QStringLiteral("lblCodBarraItau"))->Caption(), QStringLiteral("Leitor CodBar"));
    EXPECT_EQ(ui::FindControl<ui::TLabel>(tela, QStringLiteral("lblCodBarBrd"))->Caption(),
              QStringLiteral("Leitor CodBar desativado"));
}

// The message comes up during FormShow, and the call returns normally with the port left closed.
TEST_F(LeitorNoTerminal, PortaInexistenteAvisaEOEditorSegue)
{
    // Inserted here directly because parametros stores the terminal's device.
    db.insert(QStringLiteral("ZORVA_PCP.PARAMETRO_BALANCA"),
              {{"CODIGO_EMPRESA", 1}, {"ESTACAO", NomeEstacao()}, {"PORTA_LEITOR", "/dev/nao-existe"},
               {"BITS_SEGUNDOS_LEITOR", 9600}, {"BITS_PARADA_LEITOR", 1}});
    script.acknowledge(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações "
                                      "no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"));
    mostra(341, "31");
    EXPECT_FALSE(tela->ComPortLeitor->Connected());
}

// The "Leitor" button: the port closed while the set-up dialog is open, then opened with what
// the dialog left; cancelling keeps the configuration. Nothing is written to the settings.
TEST_F(LeitorNoTerminal, BotaoLeitorReconfiguraAPortaSoNesteEditor)
{
    parametros(1);
    mostra(341, "31");
    ASSERT_TRUE(tela->ComPortLeitor->Connected());
    // Taken after the editor is shown, so the rows the test itself stored are in both snapshots.
    const test::Snapshot antes = test::snapshot(db);
    script.onModal(QStringLiteral("F_ConfiguraPortaLeitor"), [&](test::FormDriver& f) {
        EXPECT_FALSE(tela->ComPortLeitor->Connected()) << "closed while the dialog is open";
        EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cbPorta")).Text(), dispositivo_);
        EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cbBaud")).Text(), QStringLiteral("9600"));
        // The dialog offers 9600 first, the rate in use and not the stored 57600. Its parity
        // captions are in English, "Even", where the settings say "Par".
        f.choose(QStringLiteral("cbBaud"), QStringLiteral("19200"));
        f.choose(QStringLiteral("cbParidade"), QStringLiteral("Even"));
        f.click(QStringLiteral("B_OK"));
    });
    tela->B_LeitorClick(nullptr);
    EXPECT_TRUE(tela->ComPortLeitor->Connected());
    EXPECT_EQ(tela->ComPortLeitor->configuracao().baud, 19200);
    EXPECT_EQ(tela->ComPortLeitor->configuracao().paridade, QSerialPort::EvenParity);

    // Another rate is chosen and then cancelled: the port must come back open at 19200, neither
    // the 2400 just picked nor the 9600 of the settings.
    script.onModal(QStringLiteral("F_ConfiguraPortaLeitor"), [&](test::FormDriver& f) {
        f.choose(QStringLiteral("cbBaud"), QStringLiteral("2400"));
        f.click(QStringLiteral("B_Cancela"));
    });
    tela->B_LeitorClick(nullptr);
    EXPECT_TRUE(tela->ComPortLeitor->Connected());
    EXPECT_EQ(tela->ComPortLeitor->configuracao().baud, 19200) << "a cancelled dialog changes nothing";
    EXPECT_EQ(test::diff(antes, test::snapshot(db)), QString());

    auto* edit = ui::FindControl<QLineEdit>(tela, QStringLiteral("edtCodBarItau"));
    // After being closed and reopened twice the port must still deliver, so a code is sent through
    // it once more, here in one write.
    envia("34199987600000150751091234567801234567890001\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !edit->text().isEmpty(); }, 5000));
}

} // namespace
} // namespace zorva::modalidade_test
