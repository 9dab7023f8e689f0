#include "U_Recebimento_Titulo_Banco_Detalhe.h"

#include "U_Recebimento_Titulo.h"

#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>

namespace zorva {

TF_Recebimento_Titulo_Banco_Detalhe* F_Recebimento_Titulo_Banco_Detalhe = nullptr;

namespace {

struct Parcela {
    const char* valor;  // the amount
    const char* conta;  // its account number
    const char* permiteValor;
    const char* permiteConta;
    const char* falta;  // the message when a positive amount has no account
};

const Parcela kParcelas[] = {
    {"ACRESCIMO1", "CONTA_CA1", "REC_ACRESCIMO1_PERMITE_VALOR", "REC_ACRESCIMO1_PERMITE_CONTA", "Falta Conta Acréscimo 1 !"},
    {"ACRESCIMO2", "CONTA_CA2", "REC_ACRESCIMO2_PERMITE_VALOR", "REC_ACRESCIMO2_PERMITE_CONTA", "Falta Conta Acréscimo 2 !"},
    {"DESCONTO1", "CONTA_CD1", "REC_DESCONTO1_PERMITE_VALOR", "REC_DESCONTO1_PERMITE_CONTA", "Falta Conta Desconto 1 !"},
    {"DESCONTO2", "CONTA_CD2", "REC_DESCONTO2_PERMITE_VALOR", "REC_DESCONTO2_PERMITE_CONTA", "Falta Conta Desconto 2 !"},
};

} // namespace

TF_Recebimento_Titulo_Banco_Detalhe::TF_Recebimento_Titulo_Banco_Detalhe(TF_Recebimento_Titulo& tela, QWidget* owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe")), tela_(tela)
{
    setCaption(QStringLiteral("Detalhes Recebimento Título"));
    db::DataSource* fonte = tela_.DS_Recebimento_Titulo;
    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    int linha = 0;
    const auto texto = [&](const char* nome, const char* rotulo) {
        auto* t = new ui::TDBText(corpo, QLatin1String(nome));
        t->setDataSource(fonte);
        t->setDataField(QLatin1String(nome));
        grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(rotulo)), linha, 0);
        grade->addWidget(t, linha++, 1);
    };
    texto("CODIGO_ESPECIE", "Espécie");
    texto("NUMERO_TITULO", "Título");
    texto("DATA_VENCIMENTO", "Vencimento");
    texto("VALOR", "Valor");
    texto("VALOR_ABERTO", "Valor em Aberto");
    DBDateEdit1 = new ui::TDBDateEdit(corpo, QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDataSource(fonte);
    DBDateEdit1->setDataField(QStringLiteral("DATA"));
    DBDateEdit1->setEnabled(false);
    grade->addWidget(new ui::TLabel(corpo, {}, QStringLiteral("Data")), linha, 0);
    grade->addWidget(DBDateEdit1, linha++, 1);
    RadioButton1 = new ui::TRadioButton(corpo, QStringLiteral("RadioButton1"), QStringLiteral("&Bruto"));
    RadioButton2 = new ui::TRadioButton(corpo, QStringLiteral("RadioButton2"), QStringLiteral("&Líquido"));
    RadioButton1->setChecked(true);
    DBEdit1 = Ligado<ui::TDBEdit>(corpo, "DBEdit1", fonte, "VALOR_BRUTO");
    DBEdit6 = Ligado<ui::TDBEdit>(corpo, "DBEdit6", fonte, "VALOR_LIQUIDO");
    grade->addWidget(RadioButton1, linha, 0);
    grade->addWidget(DBEdit1, linha++, 1);
    DBEdit7 = Ligado<ui::TDBEdit>(corpo, "DBEdit7", fonte, "ACRESCIMO1");
    DBEdit8 = Ligado<ui::TDBEdit>(corpo, "DBEdit8", fonte, "ACRESCIMO2");
    DBEdit9 = Ligado<ui::TDBEdit>(corpo, "DBEdit9", fonte, "DESCONTO1");
    DBEdit10 = Ligado<ui::TDBEdit>(corpo, "DBEdit10", fonte, "DESCONTO2");
    DBEdit11 = Ligado<ui::TDBEdit>(corpo, "DBEdit11", fonte, "CONTA_CA1");
    DBEdit12 = Ligado<ui::TDBEdit>(corpo, "DBEdit12", fonte, "CONTA_CA2");
    DBEdit13 = Ligado<ui::TDBEdit>(corpo, "DBEdit13", fonte, "CONTA_CD1");
    DBEdit14 = Ligado<ui::TDBEdit>(corpo, "DBEdit14", fonte, "CONTA_CD2");
    const auto botao = [&](const char* nome) {
        auto* b = new ui::TSpeedButton(corpo, QLatin1String(nome));
        b->setText(QStringLiteral("..."));
        return b;
    };
    b_ca1 = botao("b_ca1");
    b_ca2 = botao("b_ca2");
    b_cd1 = botao("b_cd1");
    b_cd2 = botao("b_cd2");
    Label_CA1 = new ui::TLabel(corpo, QStringLiteral("Label_CA1"));
    Label_CA2 = new ui::TLabel(corpo, QStringLiteral("Label_CA2"));
    Label_CD1 = new ui::TLabel(corpo, QStringLiteral("Label_CD1"));
    Label_CD2 = new ui::TLabel(corpo, QStringLiteral("Label_CD2"));
    const std::tuple<const char*, ui::TDBEdit*, ui::TDBEdit*, ui::TSpeedButton*, ui::TLabel*> partes[] = {
        {"Acréscimo", DBEdit7, DBEdit11, b_ca1, Label_CA1},
        {"", DBEdit8, DBEdit12, b_ca2, Label_CA2},
        {"Desconto", DBEdit9, DBEdit13, b_cd1, Label_CD1},
        {"", DBEdit10, DBEdit14, b_cd2, Label_CD2}};
    for (const auto& [rotulo, valor, conta, botaoConta, descricao] : partes) {
        grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(rotulo)), linha, 0);
        grade->addWidget(valor, linha, 1);
        grade->addWidget(conta, linha, 2);
        grade->addWidget(botaoConta, linha, 3);
        grade->addWidget(descricao, linha++, 4);
    }
    grade->addWidget(RadioButton2, linha, 0);
    grade->addWidget(DBEdit6, linha++, 1);
    DBMemo1 = new ui::TDBMemo(corpo, QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(fonte);
    DBMemo1->setDataField(QStringLiteral("OBSERVACAO"));
    grade->addWidget(new ui::TLabel(corpo, {}, QStringLiteral("Observações")), linha, 0);
    grade->addWidget(DBMemo1, linha++, 1, 1, 4);
    FormColumn(*this).addWidget(corpo);

    ligaEventos(this);
    B_Sair->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco_Detalhe::B_SairClick);
    OnClose = [this](QObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };
    for (ui::TDBEdit* valor : {DBEdit1, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10})
        valor->OnExit = [this](QObject*) { Atualiza_Valor(); };
    for (ui::TDBEdit* conta : {DBEdit11, DBEdit12, DBEdit13, DBEdit14})
        conta->OnExit = [this](QObject*) { AtualizaContas(); };
    const std::pair<ui::TSpeedButton*, ui::TDBEdit*> pesquisas[] = {{b_ca1, DBEdit11}, {b_ca2, DBEdit12}, {b_cd1, DBEdit13}, {b_cd2, DBEdit14}};
    for (const auto& [botaoConta, conta] : pesquisas) {
        LigaF3(conta, botaoConta);
        botaoConta->OnClick = [this, edit = conta](QObject*) { PesquisaConta(edit); };
    }
    for (ui::TRadioButton* opcao : {RadioButton1, RadioButton2})
        connect(opcao, &QRadioButton::clicked, this, [this] { ui::guarded([this] { Verifica_Opcao(this); }); });
    FirstTabField = DBEdit1;
    FormCreate(this);
}

TF_Recebimento_Titulo_Banco_Detalhe::~TF_Recebimento_Titulo_Banco_Detalhe()
{
    if (F_Recebimento_Titulo_Banco_Detalhe == this)
        F_Recebimento_Titulo_Banco_Detalhe = nullptr;
}

void TF_Recebimento_Titulo_Banco_Detalhe::Atualiza_Valor()
{
    db::Dataset& d = *tela_.Q_Recebimento_Titulo;
    if (!db::IsEditState(d.State()))
        return;
    const auto valor = [&](const char* nome) { return d.FieldByName(QLatin1String(nome)).AsFloat(); };
    const double ajustes = valor("ACRESCIMO1") + valor("ACRESCIMO2") - valor("DESCONTO1") - valor("DESCONTO2");
    if (RadioButton1->isChecked())
        d.FieldByName(QStringLiteral("VALOR_LIQUIDO")).SetAsFloat(Centavos(valor("VALOR_BRUTO") + ajustes));
    else
        d.FieldByName(QStringLiteral("VALOR_BRUTO")).SetAsFloat(Centavos(valor("VALOR_LIQUIDO") - ajustes));
}

void TF_Recebimento_Titulo_Banco_Detalhe::Verifica_Opcao(QObject*)
{
    const bool bruto = RadioButton1->isChecked();
    DBEdit1->setEnabled(bruto);
    DBEdit6->setEnabled(!bruto);
    DBEdit1->setColor(bruto ? ui::clWindow : ui::clBtnFace);
    DBEdit6->setColor(bruto ? ui::clBtnFace : ui::clWindow);
}

void TF_Recebimento_Titulo_Banco_Detalhe::PesquisaConta(ui::TDBEdit* edit)
{
    const QVariant conta = PesquisaGlobal(
        QStringLiteral("SELECT descricao \"Descrição\", conta \"Conta Contábil\" FROM ZORVA_FIS.Conta_Contabil\n"
                       " WHERE (codigo_empresa = :empresa OR codigo_empresa IN (SELECT codigo_empresa FROM ZORVA_FIS.FILIAL\n"
                       "                                                         WHERE codigo_empresa_filial = :empresa))\n"
                       "   AND descricao like :wordsearch ORDER BY descricao"),
        {{QStringLiteral("empresa"), tela_.EmpresaLocal()}}, 2, true);
    edit->setFocus();
    if (conta.isNull())
        return;
    db::Dataset& d = *tela_.Q_Recebimento_Titulo;
    if (!db::IsEditState(d.State()))
        d.Edit();
    d.FieldByName(edit->DataField()).SetValue(conta);
    AtualizaContas();
}

void TF_Recebimento_Titulo_Banco_Detalhe::AtualizaContas()
{
    db::Dataset& d = *tela_.Q_Recebimento_Titulo;
    const std::pair<const char*, ui::TLabel*> contas[] = {
        {"CONTA_CA1", Label_CA1}, {"CONTA_CA2", Label_CA2}, {"CONTA_CD1", Label_CD1}, {"CONTA_CD2", Label_CD2}};
    for (const auto& [conta, rotulo] : contas)
        rotulo->setCaption(DescricaoContaContabil(tela_.Conexao(), d.FieldByName(QLatin1String(conta)).Value(), tela_.EmpresaLocal()));
}

void TF_Recebimento_Titulo_Banco_Detalhe::FormShow(QObject* Sender)
{
    Tag = 0;
    gravou_ = false;
    FirstTabField = DBDateEdit1->isEnabled() ? static_cast<QWidget*>(DBDateEdit1)
                                             : (RadioButton1->isChecked() ? DBEdit1 : DBEdit6);
    TF_DetailGrid2::FormShow(Sender);
    habilitaGravaENovo(true, false);
    Verifica_Opcao(this);
    db::Query parametros(tela_.Conexao(), QStringLiteral("SELECT * FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"));
    parametros.bind(QStringLiteral("empresa"), tela_.EmpresaLocal());
    parametros.exec();
    const bool existe = parametros.next();
    const std::tuple<ui::TDBEdit*, ui::TDBEdit*, ui::TSpeedButton*> controles[] = {
        {DBEdit7, DBEdit11, b_ca1}, {DBEdit8, DBEdit12, b_ca2}, {DBEdit9, DBEdit13, b_cd1}, {DBEdit10, DBEdit14, b_cd2}};
    for (size_t i = 0; i < std::size(kParcelas); ++i) {
        const auto flag = [&](const char* nome) {
            return existe && parametros.value(QLatin1String(nome)).toInt() == 1;
        };
        const bool valor = flag(kParcelas[i].permiteValor);
        const bool conta = flag(kParcelas[i].permiteConta);
        const auto& [edValor, edConta, botaoConta] = controles[i];
        edValor->setEnabled(valor);
        edValor->setColor(valor ? ui::clWindow : ui::clBtnFace);
        edConta->setEnabled(conta);
        edConta->setColor(conta ? ui::clWindow : ui::clBtnFace);
        botaoConta->setEnabled(conta);
    }
    AtualizaContas();
}

void TF_Recebimento_Titulo_Banco_Detalhe::B_GravaClick(QObject*)
{
    ExecutaOnExit();
    confereValores();
    if (!tela_.devolucao)
        Grava();
    gravou_ = true;
    Close();
}

void TF_Recebimento_Titulo_Banco_Detalhe::confereValores()
{
    db::Dataset& d = *tela_.Q_Recebimento_Titulo;
    if (!db::IsEditState(d.State()))
        d.Edit();
    Atualiza_Valor();
    const auto valor = [&](const char* nome) { return d.FieldByName(QLatin1String(nome)).AsFloat(); };
    d.FieldByName(QStringLiteral("ACRESCIMOS")).SetAsFloat(Centavos(valor("ACRESCIMO1") + valor("ACRESCIMO2")));
    d.FieldByName(QStringLiteral("DESCONTOS")).SetAsFloat(Centavos(valor("DESCONTO1") + valor("DESCONTO2")));
    for (const Parcela& p : kParcelas) {
        const QVariant conta = d.FieldByName(QLatin1String(p.conta)).Value();
        if (valor(p.valor) > 0 && (conta.isNull() || conta.toString().trimmed().isEmpty())) {
            ui::MessageDlg(QString::fromUtf8(p.falta), ui::mtError, ui::mbOK);
            throw ui::Abort();
        }
    }
}

void TF_Recebimento_Titulo_Banco_Detalhe::B_SairClick(QObject*)
{
    ExecutaOnExit();
    Atualiza_Valor();
    Close();
}

void TF_Recebimento_Titulo_Banco_Detalhe::FormClose(QObject* Sender, ui::TCloseAction& Action)
{
    if (!tela_.devolucao && !gravou_)
        perguntaAoFechar(Action, false, QStringLiteral("Dados alterados. Deseja gravar o registro?"), [this] {
            confereValores();
            Grava();
            gravou_ = true;
        });
    (void)Sender;
    // A row saved through the closing question is a saved row too: its settlement is written.
    if (Action != ui::caNone)
        Tag = gravou_ ? 1 : 0;
}

} // namespace zorva
