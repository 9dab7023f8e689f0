#include "U_Recebimento_Titulo_Conversao_Detalhe.h"

#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Conversao.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>

namespace zorva {

TF_Recebimento_Titulo_Conversao_Detalhe* F_Recebimento_Titulo_Conversao_Detalhe = nullptr;

namespace {

const QString kSqlEmpresas = QStringLiteral(
    "SELECT /*PRG# 8004*/ RAZAO_SOCIAL \"Empresa\", CODIGO_EMPRESA \"Código\" FROM ZORVA_FIS.Empresa\n"
    " WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 AND RAZAO_SOCIAL like :wordsearch ORDER BY RAZAO_SOCIAL");

// Cost items of revenue or non-operating groups; with the unified chart of accounts only those
// whose code is an account without children of the title's company or one of its branches.
const QString kSqlEmpenhos = QStringLiteral(
    "SELECT /*PRG# 8004*/ E.descricao \"Descrição\", E.codigo_empenho \"Código\" FROM zorva_ger.empenho E\n"
    "  JOIN zorva_ger.grupo_empenho G ON G.codigo_grupo_empenho = E.codigo_grupo_empenho\n"
    " WHERE G.tipo IN ('R', 'I') AND E.descricao like :wordsearch\n");
const QString kEmpenhosUnificados = QStringLiteral(
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.codigo_empenho\n"
    "                  AND (C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN\n"
    "                       (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
    "                  AND ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CONTA, C.CODIGO_EMPRESA) = 0)\n");

ui::TSpeedButton* botao(QWidget* pai, const char* nome)
{
    auto* b = new ui::TSpeedButton(pai, QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

TF_Recebimento_Titulo_Conversao_Detalhe::TF_Recebimento_Titulo_Conversao_Detalhe(TF_Recebimento_Titulo_Conversao& dialogo,
                                                                                 QWidget* owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Recebimento_Titulo_Conversao_Detalhe")), dialogo_(dialogo)
{
    setCaption(QStringLiteral("Detalhes Recebimento"));
    db::DataSource* fonte = dialogo_.DS_Titulo_Destino;
    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    int linha = 0;
    const auto rotulo = [&](const char* t) { grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(t)), linha, 0); };
    // A code with its look-up button and the name beside it.
    const auto codigo = [&](const char* t, QWidget* edit, QWidget* pesquisa, QWidget* nome) {
        rotulo(t);
        grade->addWidget(edit, linha, 1);
        if (pesquisa)
            grade->addWidget(pesquisa, linha, 2);
        if (nome)
            grade->addWidget(nome, linha, 3, 1, 3);
        ++linha;
    };

    DBRadioGroup1 = new ui::TDBRadioGroup(corpo, QStringLiteral("DBRadioGroup1"), QStringLiteral("Origem"));
    // The origins side by side, so that the editor keeps within the screen.
    DBRadioGroup1->setColumns(6);
    DBRadioGroup1->setItems({QStringLiteral("Diversos"), QStringLiteral("Previsões"), QStringLiteral("Faturamento"),
                             QStringLiteral("Contrato"), QStringLiteral("Adiantamento"), QStringLiteral("Conversão")});
    DBRadioGroup1->setValues({QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("A"),
                              QStringLiteral("O")});
    DBRadioGroup1->setDataSource(fonte);
    DBRadioGroup1->setDataField(QStringLiteral("ORIGEM"));
    DBRadioGroup1->setReadOnly(true);
    DBRadioGroup1->setTabStop(false);
    grade->addWidget(DBRadioGroup1, linha++, 0, 1, 6);
    DBText_Chave = Ligado<ui::TDBText>(corpo, "DBText_Chave", fonte, "SEQUENCIAL_TITULO_RECEBER");
    codigo("Chave", DBText_Chave, nullptr, nullptr);

    DBEdit11 = Ligado<ui::TDBEdit>(corpo, "DBEdit11", fonte, "CODIGO_EMPRESA_LOCAL");
    b_Local = botao(corpo, "b_Local");
    DBText_Local = Ligado<ui::TDBText>(corpo, "DBText_Local", fonte, "RAZAO_SOCIAL_EMPRESA_ORIGEM");
    codigo("Local", DBEdit11, b_Local, DBText_Local);
    DBEdit30 = Ligado<ui::TDBEdit>(corpo, "DBEdit30", fonte, "CODIGO_EMPRESA");
    b_empresa = botao(corpo, "b_empresa");
    lbEmpresa = new ui::TLabel(corpo, QStringLiteral("lbEmpresa"));
    codigo("Empresa", DBEdit30, b_empresa, lbEmpresa);
    DBEdit12 = Ligado<ui::TDBEdit>(corpo, "DBEdit12", fonte, "CODIGO_ESPECIE");
    B_Especie = botao(corpo, "B_Especie");
    DBText_Especie = Ligado<ui::TDBText>(corpo, "DBText_Especie", fonte, "DESCRICAO_ESPECIE_TITULO");
    codigo("Espécie", DBEdit12, B_Especie, DBText_Especie);
    DBEdit1 = Ligado<ui::TDBEdit>(corpo, "DBEdit1", fonte, "NUMERO_TITULO");
    codigo("Número", DBEdit1, nullptr, nullptr);
    DBEdit16 = Ligado<ui::TDBEdit>(corpo, "DBEdit16", fonte, "CODIGO_REPRESENTANTE");
    b_representante = botao(corpo, "b_representante");
    DBText_Representante = Ligado<ui::TDBText>(corpo, "DBText_Representante", fonte, "RAZAO_SOCIAL_REPRESENTANTE");
    codigo("Agente", DBEdit16, b_representante, DBText_Representante);
    DBEdit2 = Ligado<ui::TDBEdit>(corpo, "DBEdit2", fonte, "CODIGO_CLIENTE");
    DBEdit2->setReadOnly(true);
    DBEdit2->setColor(ui::clBtnFace);
    DBEdit2->setTabStop(false);
    lbCliente = new ui::TLabel(corpo, QStringLiteral("lbCliente"));
    codigo("Cliente", DBEdit2, nullptr, lbCliente);
    Label_Empenho = new ui::TLabel(corpo, QStringLiteral("Label_Empenho"), QStringLiteral("Empenho"));
    DBEdit3 = Ligado<ui::TDBEdit>(corpo, "DBEdit3", fonte, "CODIGO_EMPENHO");
    b_empenho = botao(corpo, "b_empenho");
    DBText_Empenho = Ligado<ui::TDBText>(corpo, "DBText_Empenho", fonte, "DESCRICAO_EMPENHO");
    grade->addWidget(Label_Empenho, linha, 0);
    grade->addWidget(DBEdit3, linha, 1);
    grade->addWidget(b_empenho, linha, 2);
    grade->addWidget(DBText_Empenho, linha++, 3, 1, 3);
    DBEdit8 = Ligado<ui::TDBEdit>(corpo, "DBEdit8", fonte, "ID_ESPECIE_COBRANCA");
    b_Especie_Cobranca = botao(corpo, "b_Especie_Cobranca");
    DBText_Especie_Cobranca = Ligado<ui::TDBText>(corpo, "DBText_Especie_Cobranca", fonte, "DESCRICAO_ESPECIE_COBRANCA");
    codigo("Espécie Cobrança", DBEdit8, b_Especie_Cobranca, DBText_Especie_Cobranca);
    DBEdit27 = Ligado<ui::TDBEdit>(corpo, "DBEdit27", fonte, "CODIGO_BANCO");
    b_banco = botao(corpo, "b_banco");
    lbBanco = new ui::TLabel(corpo, QStringLiteral("lbBanco"));
    codigo("Banco", DBEdit27, b_banco, lbBanco);

    // The dates side by side, then the amounts.
    DBDateEdit1 = Ligado<ui::TDBDateEdit>(corpo, "DBDateEdit1", fonte, "DATA_EMISSAO");
    DBDateEdit2 = Ligado<ui::TDBDateEdit>(corpo, "DBDateEdit2", fonte, "DATA_VENCIMENTO_ORIGINAL");
    DBDateEdit3 = Ligado<ui::TDBDateEdit>(corpo, "DBDateEdit3", fonte, "DATA_VENCIMENTO");
    int coluna = 0;
    for (const auto& [t, d] : {std::pair{"Emissão", DBDateEdit1}, {"Vencimento Original", DBDateEdit2}, {"Vencimento", DBDateEdit3}}) {
        grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(t)), linha, coluna++);
        grade->addWidget(d, linha, coluna++);
    }
    ++linha;
    DBEdit13 = Ligado<ui::TDBEdit>(corpo, "DBEdit13", fonte, "CODIGO_INDICE");
    b_indice = botao(corpo, "b_indice");
    DBText_Indice = Ligado<ui::TDBText>(corpo, "DBText_Indice", fonte, "DESCRICAO_INDICE");
    codigo("Moeda", DBEdit13, b_indice, DBText_Indice);
    DBEdit4 = Ligado<ui::TDBEdit>(corpo, "DBEdit4", fonte, "VALOR");
    DBEdit5 = Ligado<ui::TDBEdit>(corpo, "DBEdit5", fonte, "MULTA");
    DBEdit6 = Ligado<ui::TDBEdit>(corpo, "DBEdit6", fonte, "MORA_DIARIA");
    coluna = 0;
    for (const auto& [t, e] : {std::pair{"Valor", DBEdit4}, {"Multa", DBEdit5}, {"Mora Diária", DBEdit6}}) {
        grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(t)), linha, coluna++);
        grade->addWidget(e, linha, coluna++);
    }
    ++linha;
    DBEdit7 = Ligado<ui::TDBEdit>(corpo, "DBEdit7", fonte, "DESCONTO");
    DBDateEdit4 = Ligado<ui::TDBDateEdit>(corpo, "DBDateEdit4", fonte, "DATA_DESCONTO");
    DBEdit10 = Ligado<ui::TDBEdit>(corpo, "DBEdit10", fonte, "NUMERO_TITULO_BANCO");
    coluna = 0;
    for (const auto& [t, w] : {std::pair<const char*, QWidget*>{"Desconto", DBEdit7}, {"%  até", DBDateEdit4}, {"Nº Título Banco", DBEdit10}}) {
        grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(t)), linha, coluna++);
        grade->addWidget(w, linha, coluna++);
    }
    ++linha;
    DBEdit9 = Ligado<ui::TDBEdit>(corpo, "DBEdit9", fonte, "DESPESAS");
    codigo("Despesas", DBEdit9, nullptr, nullptr);
    DBMemo1 = new ui::TDBMemo(corpo, QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(fonte);
    DBMemo1->setDataField(QStringLiteral("OBSERVACAO"));
    rotulo("Observação");
    grade->addWidget(DBMemo1, linha++, 1, 1, 5);
    FormColumn(*this).addWidget(corpo);

    ligaEventos(this);
    OnShow = ui::handler(this, &TF_Recebimento_Titulo_Conversao_Detalhe::FormShow);
    const std::tuple<ui::TDBEdit*, ui::TSpeedButton*, void (TF_Recebimento_Titulo_Conversao_Detalhe::*)(QObject*),
                     void (TF_Recebimento_Titulo_Conversao_Detalhe::*)(QObject*)>
        codigos[] = {{DBEdit11, b_Local, &TF_Recebimento_Titulo_Conversao_Detalhe::b_LocalClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit11Exit},
                     {DBEdit30, b_empresa, &TF_Recebimento_Titulo_Conversao_Detalhe::b_empresaClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit30Exit},
                     {DBEdit12, B_Especie, &TF_Recebimento_Titulo_Conversao_Detalhe::B_EspecieClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit12Exit},
                     {DBEdit16, b_representante, &TF_Recebimento_Titulo_Conversao_Detalhe::b_representanteClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit16Exit},
                     {DBEdit3, b_empenho, &TF_Recebimento_Titulo_Conversao_Detalhe::b_empenhoClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit3Exit},
                     {DBEdit8, b_Especie_Cobranca, &TF_Recebimento_Titulo_Conversao_Detalhe::b_Especie_CobrancaClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit8Exit},
                     {DBEdit27, b_banco, &TF_Recebimento_Titulo_Conversao_Detalhe::b_bancoClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit27Exit},
                     {DBEdit13, b_indice, &TF_Recebimento_Titulo_Conversao_Detalhe::b_indiceClick,
                      &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit13Exit}};
    for (const auto& [edit, pesquisa, clique, saida] : codigos) {
        pesquisa->OnClick = ui::handler(this, clique);
        edit->OnExit = ui::handler(this, saida);
        LigaF3(edit, pesquisa);
    }
    DBDateEdit2->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Conversao_Detalhe::DBDateEdit2Exit);
    DBEdit7->OnEnter = ui::handler(this, &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit7Enter);
    DBDateEdit4->OnEnter = ui::handler(this, &TF_Recebimento_Titulo_Conversao_Detalhe::DBDateEdit4Enter);
    FirstTabField = DBEdit11;
}

TF_Recebimento_Titulo_Conversao_Detalhe::~TF_Recebimento_Titulo_Conversao_Detalhe()
{
    if (F_Recebimento_Titulo_Conversao_Detalhe == this)
        F_Recebimento_Titulo_Conversao_Detalhe = nullptr;
}

db::Dataset& TF_Recebimento_Titulo_Conversao_Detalhe::titulo() const
{
    return *dialogo_.Q_Titulo_Destino;
}

bool TF_Recebimento_Titulo_Conversao_Detalhe::editando() const
{
    return db::IsEditState(titulo().State());
}

void TF_Recebimento_Titulo_Conversao_Detalhe::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit11;
    // A due date locked by the last new title is open again for this one.
    DBDateEdit3->setEnabled(true);
    TF_DetailGrid2::FormShow(Sender);
    lbCliente->setCaption(db::Query::scalar(dialogo_.Tela().Conexao(),
                                            QStringLiteral("SELECT razao_social FROM ZORVA_FIN.CLIENTE WHERE codigo_cliente = :cliente"),
                                            {{QStringLiteral("cliente"), titulo().FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value()}})
                              .toString());
    plano_contas_unificado = ValorConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Label_Empenho->setCaption(plano_contas_unificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // The names of the codes the new title took over show at once, as their exits give them.
    for (auto saida : {&TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit11Exit, &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit30Exit,
                       &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit16Exit, &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit3Exit,
                       &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit8Exit, &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit27Exit,
                       &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit13Exit})
        (this->*saida)(this);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::escolhe(ui::TDBEdit* edit, const QVariant& codigo,
                                                      void (TF_Recebimento_Titulo_Conversao_Detalhe::*saida)(QObject*))
{
    edit->setFocus();
    if (codigo.isNull())
        return;
    if (!editando())
        titulo().Edit();
    titulo().FieldByName(edit->DataField()).SetValue(codigo);
    (this->*saida)(edit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::b_LocalClick(QObject*)
{
    escolhe(DBEdit11, PesquisaGlobal(kSqlEmpresas, {}, 2, true), &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit11Exit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::b_empresaClick(QObject*)
{
    escolhe(DBEdit30, PesquisaGlobal(kSqlEmpresas, {}, 2, true), &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit30Exit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::B_EspecieClick(QObject*)
{
    escolhe(DBEdit12,
            PesquisaGlobal(QStringLiteral("SELECT /*PRG# 8004*/ Descricao \"Descrição\", Codigo_Especie \"Código\""
                                          " FROM ZORVA_FIN.ESPECIE_TITULO ORDER BY Descricao"),
                           {}, 2, false),
            &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit12Exit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::b_representanteClick(QObject*)
{
    escolhe(DBEdit16,
            PesquisaGlobal(QStringLiteral("SELECT /*PRG# 8004*/ razao_social \"Razão Social\", codigo_representante \"Código\""
                                          " FROM ZORVA_FIN.Representante WHERE razao_social like :wordsearch ORDER BY razao_social"),
                           {}, 2, true),
            &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit16Exit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::b_empenhoClick(QObject*)
{
    const bool unificado = plano_contas_unificado == 1;
    escolhe(DBEdit3,
            PesquisaGlobal(kSqlEmpenhos + (unificado ? kEmpenhosUnificados : QString()) + QStringLiteral(" ORDER BY 2"),
                           unificado ? std::vector<std::pair<QString, QVariant>>{{QStringLiteral("empresa"),
                                                                                 titulo().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}}
                                     : std::vector<std::pair<QString, QVariant>>{},
                           2, true),
            &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit3Exit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::b_Especie_CobrancaClick(QObject*)
{
    const QVariant especie = PesquisaGlobal(QStringLiteral("SELECT /*PRG# 8004*/ Codigo_Especie \"Código\", Descricao \"Descrição\""
                                                           " FROM ZORVA_FIN.ESPECIE_COBRANCA WHERE Descricao like :wordsearch"
                                                           " ORDER BY Descricao"),
                                            {}, 1, true);
    escolhe(DBEdit8, especie.isNull() ? especie : QVariant(especie.toLongLong()),
            &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit8Exit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::b_bancoClick(QObject*)
{
    escolhe(DBEdit27,
            PesquisaGlobal(QStringLiteral("SELECT /*PRG# 8004*/ Nome \"Nome\", Codigo_Banco \"Código\" FROM ZORVA_FIN.Banco"
                                          " WHERE Nome like :wordsearch ORDER BY Nome"),
                           {}, 2, true),
            &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit27Exit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::b_indiceClick(QObject*)
{
    escolhe(DBEdit13,
            PesquisaGlobal(QStringLiteral("SELECT /*PRG# 8004*/ Descricao \"Descricao\", Codigo_Indice \"Código\" FROM ZORVA_FIN.Indice"
                                          " ORDER BY Descricao"),
                           {}, 2, false),
            &TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit13Exit);
}

namespace {

QVariant busca(db::Connection& c, const QString& sql, const QVariant& codigo)
{
    return db::Query::scalar(c, sql, {{QStringLiteral("codigo"), codigo}});
}

} // namespace

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit11Exit(QObject*)
{
    if (!editando())
        return;
    titulo().FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA_ORIGEM"))
        .SetValue(busca(dialogo_.Tela().Conexao(), QStringLiteral("SELECT Razao_Social FROM ZORVA_FIS.Empresa WHERE codigo_empresa = :codigo"),
                        titulo().FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).Value()));
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit30Exit(QObject*)
{
    lbEmpresa->setCaption(busca(dialogo_.Tela().Conexao(), QStringLiteral("SELECT Razao_Social FROM ZORVA_FIS.Empresa WHERE codigo_empresa = :codigo"),
                                titulo().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value())
                              .toString());
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit12Exit(QObject*)
{
    if (!editando())
        return;
    titulo().FieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO"))
        .SetValue(busca(dialogo_.Tela().Conexao(), QStringLiteral("SELECT Descricao FROM ZORVA_FIN.ESPECIE_TITULO WHERE Codigo_Especie = :codigo"),
                        titulo().FieldByName(QStringLiteral("CODIGO_ESPECIE")).Value()));
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit16Exit(QObject*)
{
    if (!editando())
        return;
    titulo().FieldByName(QStringLiteral("RAZAO_SOCIAL_REPRESENTANTE"))
        .SetValue(busca(dialogo_.Tela().Conexao(),
                        QStringLiteral("SELECT razao_social FROM ZORVA_FIN.REPRESENTANTE WHERE codigo_representante = :codigo"),
                        titulo().FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).Value()));
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit3Exit(QObject*)
{
    if (!editando() || titulo().FieldByName(QStringLiteral("CODIGO_EMPENHO")).IsNull())
        return;
    titulo().FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .SetValue(busca(dialogo_.Tela().Conexao(), QStringLiteral("SELECT descricao FROM ZORVA_GER.EMPENHO WHERE codigo_empenho = :codigo"),
                        titulo().FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value()));
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit8Exit(QObject*)
{
    if (!editando() || titulo().FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).IsNull())
        return;
    titulo().FieldByName(QStringLiteral("DESCRICAO_ESPECIE_COBRANCA"))
        .SetValue(busca(dialogo_.Tela().Conexao(), QStringLiteral("SELECT Descricao FROM ZORVA_FIN.Especie_Cobranca WHERE Codigo_Especie = :codigo"),
                        titulo().FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).Value()));
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit27Exit(QObject*)
{
    const QVariant banco = titulo().FieldByName(QStringLiteral("CODIGO_BANCO")).Value();
    lbBanco->setCaption(banco.isNull() ? QString()
                                       : busca(dialogo_.Tela().Conexao(),
                                               QStringLiteral("SELECT Nome FROM ZORVA_FIN.Banco WHERE codigo_banco = :codigo"), banco)
                                             .toString());
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit13Exit(QObject*)
{
    db::Connection& c = dialogo_.Tela().Conexao();
    db::Query indice(c, QStringLiteral("SELECT Descricao, Mascara FROM ZORVA_FIN.Indice WHERE codigo_indice = :codigo"));
    indice.bind(QStringLiteral("codigo"), titulo().FieldByName(QStringLiteral("CODIGO_INDICE")).Value());
    indice.exec();
    const bool existe = indice.next();
    if (editando())
        titulo().FieldByName(QStringLiteral("DESCRICAO_INDICE")).SetValue(existe ? indice.value(0) : QVariant());
    // An index without a mask of its own keeps the amounts as they are shown.
    const QString mascara = existe ? indice.value(1).toString() : QString();
    if (mascara.isEmpty())
        return;
    for (const char* valor : {"VALOR", "MULTA", "DESPESAS"})
        titulo().FieldByName(QLatin1String(valor)).SetDisplayFormat(mascara);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBDateEdit2Exit(QObject*)
{
    if (titulo().State() != db::DatasetState::Insert)
        return;
    titulo().FieldByName(QStringLiteral("DATA_VENCIMENTO")).SetValue(titulo().FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).Value());
    DBDateEdit3->setEnabled(false);
    DBEdit13->setFocus();
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBEdit7Enter(QObject*)
{
    DBDateEdit4->setEnabled(true);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::DBDateEdit4Enter(QObject*)
{
    if (titulo().FieldByName(QStringLiteral("DESCONTO")).AsFloat() != 0)
        return;
    if (editando())
        titulo().FieldByName(QStringLiteral("DATA_DESCONTO")).Clear();
    DBDateEdit4->setEnabled(false);
    DBEdit9->setFocus();
}

} // namespace zorva
