#include "U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Cheque.h"

#include "shell/ConfiguraPortaLeitor.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>

namespace zorva {

TF_Recebimento_Titulo_Cheque_Detalhe* F_Recebimento_Titulo_Cheque_Detalhe = nullptr;

namespace {

void travaEdit(ui::TDBEdit* edit, bool travado)
{
    edit->setReadOnly(travado);
    edit->setColor(travado ? ui::clBtnFace : ui::clWindow);
}

} // namespace

TF_Recebimento_Titulo_Cheque_Detalhe::TF_Recebimento_Titulo_Cheque_Detalhe(TF_Recebimento_Titulo& tela,
                                                                           TF_Recebimento_Titulo_Cheque& dialogo, QWidget* owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe")), tela_(tela), dialogo_(dialogo)
{
    setCaption(QStringLiteral("Detalhe Recebimento Cheque"));
    db::DataSource* fonte = tela_.DS_Cheque_Pre;
    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    int linha = 0;
    const auto rotulo = [&](const char* t) { grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(t)), linha, 0); };
    const auto botao = [&](const char* nome, const char* t) {
        auto* b = new ui::TSpeedButton(corpo, QLatin1String(nome));
        b->setText(QString::fromUtf8(t));
        return b;
    };
    rotulo("Cliente");
    DBText_Cliente = Ligado<ui::TDBText>(corpo, "DBText_Cliente", fonte, "CODIGO_CLIENTE");
    lbCliente = new ui::TLabel(corpo, QStringLiteral("lbCliente"));
    grade->addWidget(DBText_Cliente, linha, 1);
    grade->addWidget(lbCliente, linha++, 2, 1, 2);
    Label_Empenho = new ui::TLabel(corpo, QStringLiteral("Label_Empenho"), QStringLiteral("Empenho"));
    DBText_Empenho = Ligado<ui::TDBText>(corpo, "DBText_Empenho", fonte, "CODIGO_EMPENHO");
    DBText_DescricaoEmpenho = Ligado<ui::TDBText>(corpo, "DBText_DescricaoEmpenho", fonte, "EMPENHO");
    grade->addWidget(Label_Empenho, linha, 0);
    grade->addWidget(DBText_Empenho, linha, 1);
    grade->addWidget(DBText_DescricaoEmpenho, linha++, 2, 1, 2);
    rotulo("Banco");
    DBEdit1 = Ligado<ui::TDBEdit>(corpo, "DBEdit1", fonte, "CODIGO_BANCO");
    b_banco = botao("b_banco", "...");
    Label_Banco = Ligado<ui::TDBText>(corpo, "Label_Banco", fonte, "BANCO");
    grade->addWidget(DBEdit1, linha, 1);
    grade->addWidget(b_banco, linha, 2);
    grade->addWidget(Label_Banco, linha++, 3);
    rotulo("Agência");
    DBEdit7 = Ligado<ui::TDBEdit>(corpo, "DBEdit7", fonte, "CODIGO_AGENCIA");
    grade->addWidget(DBEdit7, linha++, 1);
    rotulo("Conta");
    DBEdit2 = Ligado<ui::TDBEdit>(corpo, "DBEdit2", fonte, "NUMERO_CONTA");
    grade->addWidget(DBEdit2, linha++, 1);
    rotulo("Espécie");
    DBEdit12 = Ligado<ui::TDBEdit>(corpo, "DBEdit12", fonte, "CODIGO_ESPECIE");
    B_Especie = botao("B_Especie", "...");
    Label_Especie = Ligado<ui::TDBText>(corpo, "Label_Especie", fonte, "DESCRICAO_ESPECIE");
    grade->addWidget(DBEdit12, linha, 1);
    grade->addWidget(B_Especie, linha, 2);
    grade->addWidget(Label_Especie, linha++, 3);
    rotulo("Cheque");
    DBEdit3 = Ligado<ui::TDBEdit>(corpo, "DBEdit3", fonte, "NUMERO_CHEQUE");
    grade->addWidget(DBEdit3, linha++, 1);
    rotulo("Código Barra");
    DBEdit4 = Ligado<ui::TDBEdit>(corpo, "DBEdit4", fonte, "CODIGO_BARRA");
    B_CodigoBarra = botao("B_CodigoBarra", "...");
    grade->addWidget(DBEdit4, linha, 1, 1, 2);
    grade->addWidget(B_CodigoBarra, linha++, 3);
    rotulo("Vencimento Original");
    DBDateEdit1 = new ui::TDBDateEdit(corpo, QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDataSource(fonte);
    DBDateEdit1->setDataField(QStringLiteral("VENCIMENTO_ORIGINAL"));
    grade->addWidget(DBDateEdit1, linha++, 1);
    rotulo("Vencimento");
    DBDateEdit2 = new ui::TDBDateEdit(corpo, QStringLiteral("DBDateEdit2"));
    DBDateEdit2->setDataSource(fonte);
    DBDateEdit2->setDataField(QStringLiteral("VENCIMENTO"));
    grade->addWidget(DBDateEdit2, linha++, 1);
    rotulo("Portador");
    DBEdit5 = Ligado<ui::TDBEdit>(corpo, "DBEdit5", fonte, "PORTADOR");
    grade->addWidget(DBEdit5, linha++, 1, 1, 3);
    rotulo("Valor");
    DBEdit9 = Ligado<ui::TDBEdit>(corpo, "DBEdit9", fonte, "VALOR");
    grade->addWidget(DBEdit9, linha++, 1);
    B_Porta = botao("B_Porta", "Configurar");
    ComLed1 = new ui::TComLed(corpo, QStringLiteral("ComLed1"));
    ComLed1->setToolTip(QStringLiteral("Leitor Desativado"));
    grade->addWidget(B_Porta, linha, 0);
    grade->addWidget(ComLed1, linha++, 1);
    FormColumn(*this).addWidget(corpo);
    // The names beside the codes are read whole.
    for (QLabel* nome : std::initializer_list<QLabel*>{lbCliente, DBText_DescricaoEmpenho, Label_Banco, Label_Especie})
        nome->setMinimumWidth(280);
    // A CMC-7 line is read whole: 30 digits and the reader's marks.
    DBEdit4->setMinimumWidth(DBEdit4->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 36);

    ComPort = new TComPortCheque(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    ComPort->OnPacket = [this](const QString& linhaLida) { ui::guarded([&] { ComDataPacket1Packet(linhaLida); }); };
    ComPort->OnConnect = [this](bool ligado) { ligado ? ComPortAfterOpen() : ComPortAfterClose(); };

    ligaEventos(this);
    DBEdit1->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit1Exit);
    DBEdit4->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit4Exit);
    DBEdit12->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit12Exit);
    DBDateEdit1->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::DBDateEdit1Exit);
    DBDateEdit2->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::DBDateEdit2Exit);
    b_banco->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::b_bancoClick);
    B_Especie->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::B_EspecieClick);
    B_CodigoBarra->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::B_CodigoBarraClick);
    B_Porta->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Cheque_Detalhe::B_PortaClick);
    LigaF3(DBEdit1, b_banco);
    LigaF3(DBEdit12, B_Especie);
    FirstTabField = DBEdit1;
    FormCreate(this);
}

TF_Recebimento_Titulo_Cheque_Detalhe::~TF_Recebimento_Titulo_Cheque_Detalhe()
{
    ComPort->OnConnect = nullptr;
    ComPort->Close();
    if (F_Recebimento_Titulo_Cheque_Detalhe == this)
        F_Recebimento_Titulo_Cheque_Detalhe = nullptr;
}

void TF_Recebimento_Titulo_Cheque_Detalhe::travaCodigoBarra(bool travado)
{
    travaEdit(DBEdit4, travado);
    B_CodigoBarra->setEnabled(travado);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    db::Connection& c = tela_.Conexao();
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    const int plano = ValorConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Label_Empenho->setCaption(plano != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    if (dialogo_.operacao == QLatin1String("N") && db::IsEditState(d.State())) {
        d.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(w.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
        d.FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(w.FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value());
        d.FieldByName(QStringLiteral("NUMERO_COBRANCA")).SetValue(0);
        if (mostra_valor) {
            double total = 0;
            const int atual = w.RecNo();
            for (w.First(); !w.Eof(); w.Next())
                total += w.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat();
            if (atual > 0)
                w.SetRecNo(atual);
            d.FieldByName(QStringLiteral("VALOR")).SetValue(Centavos(total));
        }
    }
    if (db::IsEditState(d.State()))
        d.FieldByName(QStringLiteral("EMPENHO"))
            .SetValue(db::Query::scalar(c, QStringLiteral("SELECT descricao FROM ZORVA_GER.Empenho WHERE codigo_empenho = :codigo"),
                                        {{QStringLiteral("codigo"), d.FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value()}}));
    const QString cliente = db::Query::scalar(c, QStringLiteral("SELECT razao_social FROM ZORVA_FIN.Cliente WHERE codigo_cliente = :codigo"),
                                              {{QStringLiteral("codigo"), d.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value()}})
                                .toString();
    lbCliente->setCaption(cliente);
    // The cheque list shows who signed the cheque ("Sacado") before the list is read again.
    if (db::IsEditState(d.State()))
        d.FieldByName(QStringLiteral("CLIENTE")).SetValue(cliente);
    if (w.RecordCount() < 2 || tela_.v_total_cheques_inserido < 1) {
        dialogo_.SpeedButton1->setEnabled(true);
        B_Novo->setEnabled(true);
        Novo1->setEnabled(true);
    } else if (d.State() == db::DatasetState::Insert) {
        // One cheque pays several titles: a second one is not started.
        d.Cancel();
        dialogo_.SpeedButton1->setEnabled(false);
        Close();
        return;
    } else {
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
    }
    utiliza_leitor_cheque = ValorConfiguracao(QStringLiteral("utiliza_leitor_cheque")).toInt();
    const bool leitor = utiliza_leitor_cheque == 1;
    B_Porta->setVisible(leitor);
    ComLed1->setVisible(leitor);
    for (ui::TDBEdit* e : {DBEdit1, DBEdit7, DBEdit2, DBEdit3})
        travaEdit(e, leitor);
    b_banco->setEnabled(!leitor);
    if (!leitor) {
        travaCodigoBarra(true);
        B_CodigoBarra->setEnabled(false);
        return;
    }
    ConfiguraLeitor();
    travaCodigoBarra(Tipo_Leitor != QLatin1String("L"));
    DBEdit4->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ConfiguraLeitor()
{
    try {
        db::Dataset Q_ParametroPerifericos;
        Q_ParametroPerifericos.setObjectName(QStringLiteral("Q_ParametroPerifericos"));
        Q_ParametroPerifericos.SetConnection(&tela_.Conexao());
        Q_ParametroPerifericos.SQL.SetText(QStringLiteral("SELECT /*PRG #6018 */ * FROM zorva_pcp.parametro_balanca\n"
                                                          " WHERE codigo_empresa = :empresa AND estacao = :estacao"));
        Q_ParametroPerifericos.ParamByName(QStringLiteral("empresa")).SetValue(EmpresaAtual());
        Q_ParametroPerifericos.ParamByName(QStringLiteral("estacao")).SetValue(NomeEstacao().toUpper());
        Q_ParametroPerifericos.Open();
        const bool existe = !Q_ParametroPerifericos.IsEmpty();
        Tipo_Leitor = existe ? Q_ParametroPerifericos.FieldByName(QStringLiteral("TIPO_LEITOR")).AsString() : QString();
        if (existe && Tipo_Leitor == QLatin1String("S"))
            ComPort->Abre(PortaDosParametros(ComPort->configuracao(), Q_ParametroPerifericos));
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception&) {
        ui::MessageDlg(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\n"
                                      "Verifique as suas configurações no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                       ui::mtError, ui::mbOK);
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComDataPacket1Packet(const QString& Str)
{
    // A line read while another window is in front (a message, the set-up dialog, the screen
    // behind) belongs to no cheque.
    if (!isActiveWindow())
        return;
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    try {
        const LinhaCheque cheque = CortaLinhaCheque(Str);
        if (!db::IsEditState(d.State()))
            throw LinhaChequeInvalida("");
        d.FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(cheque.banco.toLongLong());
        DBEdit1Exit(nullptr);
        d.FieldByName(QStringLiteral("CODIGO_AGENCIA")).SetValue(cheque.agencia);
        d.FieldByName(QStringLiteral("NUMERO_CHEQUE")).SetValue(cheque.cheque.toLongLong());
        d.FieldByName(QStringLiteral("NUMERO_CONTA")).SetValue(cheque.conta);
        d.FieldByName(QStringLiteral("CODIGO_BARRA")).SetValue(cheque.codigoBarra);
        if (DBDateEdit1->isEnabled())
            DBDateEdit1->setFocus();
    } catch (const LinhaChequeInvalida& erro) {
        const QString motivo = QString::fromUtf8(erro.what());
        ui::MessageDlg(QStringLiteral("Erro na leitura do cheque!") + (motivo.isEmpty() ? QString() : u'\n' + motivo), ui::mtError,
                       ui::mbOK);
        throw ui::Abort();
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComPortAfterOpen()
{
    ComLed1->setLit(true);
    ComLed1->setToolTip(QStringLiteral("Leitor Ativado"));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComPortAfterClose()
{
    ComLed1->setLit(false);
    ComLed1->setToolTip(QStringLiteral("Leitor Desativado"));
}

// The port closed while its set-up dialog is open (device, speed, bits, parity and flow control,
// starting from what the workstation's row set), then opened again with what the dialog left;
// errors are ignored. The choices last for this editor only.
void TF_Recebimento_Titulo_Cheque_Detalhe::B_PortaClick(QObject*)
{
    try {
        ComPort->Close();
        PortaLeitorCheque configuracao = ComPort->configuracao();
        auto* dialogo = new TF_ConfiguraPortaLeitor(configuracao, this);
        if (dialogo->ShowModal() == ui::mrOk)
            configuracao = PortaLeitorCheque(dialogo->configuracao());
        dialogo->Free();
        if (!ComPort->Connected())
            ComPort->Abre(configuracao);
    } catch (...) {
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_CodigoBarraClick(QObject*)
{
    if (!DBEdit4->hasFocus())
        ExecutaOnExit();
    travaEdit(DBEdit4, false);
    DBEdit4->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit4Exit(QObject*)
{
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    const bool inserindo = d.State() == db::DatasetState::Insert;
    if (utiliza_leitor_cheque == 1 && !DBEdit4->ReadOnly()) {
        const QString digitada = DBEdit4->text();
        const QString limpa = LimpaLeituraCheque(digitada);
        if (inserindo && !limpa.isEmpty() && limpa.size() != kDigitosLinhaCheque) {
            ui::MessageDlg(QStringLiteral("Quantidade de caracteres inválida para o código de barras !"), ui::mtError, ui::mbOK);
            DBEdit4->setFocus();
            throw ui::Abort();
        }
        if (!limpa.isEmpty())
            ComDataPacket1Packet(digitada);
    }
    const QString codigo = d.FieldByName(QStringLiteral("CODIGO_BARRA")).AsString();
    if (inserindo && !codigo.isEmpty() && codigo.size() != kDigitosLinhaCheque) {
        ui::MessageDlg(QStringLiteral("Quantidade de caracteres inválida para o código de barras !"), ui::mtError, ui::mbOK);
        DBEdit4->setFocus();
        throw ui::Abort();
    }
    if (B_CodigoBarra->isEnabled())
        travaEdit(DBEdit4, true);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit1Exit(QObject*)
{
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    if (!db::IsEditState(d.State()))
        return;
    d.FieldByName(QStringLiteral("BANCO"))
        .SetValue(db::Query::scalar(tela_.Conexao(), QStringLiteral("SELECT nome FROM ZORVA_FIN.BANCO WHERE codigo_banco = :codigo"),
                                    {{QStringLiteral("codigo"), d.FieldByName(QStringLiteral("CODIGO_BANCO")).Value()}}));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_bancoClick(QObject*)
{
    const QVariant codigo = PesquisaGlobal(QStringLiteral("SELECT nome \"Banco\", codigo_banco \"Código\" FROM ZORVA_FIN.Banco\n"
                                                          " WHERE nome like :wordsearch ORDER BY nome"),
                                           {}, 2, true);
    if (codigo.isNull())
        return;
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    if (!db::IsEditState(d.State()))
        d.Edit();
    d.FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(codigo);
    DBEdit1Exit(b_banco);
    DBEdit1->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit12Exit(QObject*)
{
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    if (!db::IsEditState(d.State()))
        return;
    d.FieldByName(QStringLiteral("DESCRICAO_ESPECIE"))
        .SetValue(db::Query::scalar(tela_.Conexao(),
                                    QStringLiteral("SELECT Descricao FROM zorva_fin.especie_titulo WHERE Codigo_Especie = :codigo"),
                                    {{QStringLiteral("codigo"), d.FieldByName(QStringLiteral("CODIGO_ESPECIE")).Value()}}));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_EspecieClick(QObject*)
{
    const QVariant codigo = PesquisaGlobal(QStringLiteral("SELECT descricao \"Descrição\", codigo_especie \"Código\"\n"
                                                          "  FROM zorva_fin.especie_titulo ORDER BY descricao"),
                                           {}, 2, false);
    if (codigo.isNull())
        return;
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    if (!db::IsEditState(d.State()))
        d.Edit();
    d.FieldByName(QStringLiteral("CODIGO_ESPECIE")).SetValue(codigo);
    DBEdit12Exit(B_Especie);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBDateEdit1Exit(QObject*)
{
    db::Dataset& d = *tela_.Q_Cheque_Pre;
    if (d.State() != db::DatasetState::Insert)
        return;
    const QDateTime vencimento = d.FieldByName(QStringLiteral("VENCIMENTO_ORIGINAL")).AsDateTime();
    if (vencimento.isValid() && ui::Now().date() > vencimento.date()) {
        ui::MessageDlg(QStringLiteral("Data de vencimento não pode ser menor que a data atual!"), ui::mtError, ui::mbOK);
        DBDateEdit1->setFocus();
        throw ui::Abort();
    }
    d.FieldByName(QStringLiteral("VENCIMENTO")).SetValue(d.FieldByName(QStringLiteral("VENCIMENTO_ORIGINAL")).Value());
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBDateEdit2Exit(QObject*)
{
    const QDateTime vencimento = tela_.Q_Cheque_Pre->FieldByName(QStringLiteral("VENCIMENTO")).AsDateTime();
    if (vencimento.isValid() && vencimento.date() < ui::Now().date()) {
        ui::MessageDlg(QStringLiteral("Data de vencimento não pode ser menor que a data atual!"), ui::mtError, ui::mbOK);
        DBDateEdit2->setFocus();
        throw ui::Abort();
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_GravaClick(QObject* Sender)
{
    TF_DetailGrid2::B_GravaClick(Sender);
    lbCliente->setCaption(QString());
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_NovoClick(QObject* Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    lbCliente->setCaption(QString());
    dialogo_.operacao = QStringLiteral("N");
}

} // namespace zorva
