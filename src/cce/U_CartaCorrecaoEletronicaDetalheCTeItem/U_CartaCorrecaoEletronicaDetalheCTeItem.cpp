#include "U_CartaCorrecaoEletronicaDetalheCTeItem.h"

#include "Apoio.h"
#include "cce/ServicosItemCCe.h"
#include "cce/U_CartaCorrecaoEletronicaCTe.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/NumEdit.h"
#include "shell/U_FuncoesBD.h"

#include <QApplication>
#include <QLayout>

#include <algorithm>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

QPointer<TF_CartaCorrecaoEletronicaDetalheCTeItem> F_CartaCorrecaoEletronicaDetalheCTeItem;

namespace {

const QString kSqlGrupo = QStringLiteral(
    "SELECT G.GRUPO_CTE, CASE WHEN G.GRUPO_CTE IN ('Transporte', 'Observação', 'Impostos') THEN 1 ELSE 2 END TIPO_GRUPO\n"
    "  FROM (SELECT DISTINCT GRUPO_CTE FROM ZORVA_FIS.TAG_CCE_CTE) G\n"
    " ORDER BY G.GRUPO_CTE");

const QString kSqlTags = QStringLiteral(
    "SELECT T.ID_TAG_CCE_CTE, T.GRUPO_SEFAZ, T.GRUPO_CTE, T.CAMPO_SEFAZ, T.CAMPO_CTE, T.TIPO, T.DESCRICAO,\n"
    "       T.DATA_FIM_VIGENCIA, NVL(T.EXISTE_DEPENDECIA_GRUPO_CTE, 0) EXISTE_DEPENDECIA_GRUPO_CTE,\n"
    "       T.NOME_GRUPO_CTE_DEPENDENCIA\n"
    "  FROM ZORVA_FIS.TAG_CCE_CTE T\n"
    " WHERE T.GRUPO_CTE = :grupo_cte\n"
    "    OR (:grupo_cte = 'Expedidor' AND T.GRUPO_CTE = 'Endereço Expedidor')\n"
    "    OR (:grupo_cte = 'Recebedor' AND T.GRUPO_CTE = 'Endereço Recebedor')\n"
    " ORDER BY T.ID_TAG_CCE_CTE");

const QString kSqlValidaMotorista = QStringLiteral(
    "SELECT CASE WHEN F.DATA_VALIDADE_CNH IS NOT NULL AND TRUNC(F.DATA_VALIDADE_CNH) >= TRUNC(C.DATA_EMISSAO)\n"
    "            THEN 1 ELSE 0 END DATA_CHN_VALIDA,\n"
    "       CASE WHEN F.DATA_VIGENCIA_SEGURO IS NOT NULL AND TRUNC(F.DATA_VIGENCIA_SEGURO) >= TRUNC(C.DATA_EMISSAO)\n"
    "            THEN 1 ELSE 0 END DATA_SEGURO_VALIDA,\n"
    "       F.DATA_VIGENCIA_SEGURO, F.ID_SEGURADORA, F.CODIGO_SEGURO, F.SITUACAO_BLOQUEIO, S.NOME NOME_SEGURADORA,\n"
    "       C.DATA_EMISSAO\n"
    "  FROM ZORVA_RH.FUNCIONARIO F\n"
    "  JOIN ZORVA_FIS.CTE C ON C.ID_CTE = :ID_CTE\n"
    "  LEFT JOIN ZORVA_FIS.SEGURADORA S ON S.ID_SEGURADORA = F.ID_SEGURADORA\n"
    " WHERE F.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO");

const QStringList kGruposSimples = {QStringLiteral("Transporte"), QStringLiteral("Observação"), QStringLiteral("Impostos")};

class ItemCartaCorrecao : public TelaItemCartaCorrecao {
public:
    explicit ItemCartaCorrecao(QWidget* dono) : dono_(dono) {}
    void mostrar(db::Dataset& itens, const QString& grupoInicial) override
    {
        F_CartaCorrecaoEletronicaDetalheCTeItem = new TF_CartaCorrecaoEletronicaDetalheCTeItem(itens, dono_);
        struct Libera {
            ~Libera() { delete F_CartaCorrecaoEletronicaDetalheCTeItem.data(); }
        } libera;
        F_CartaCorrecaoEletronicaDetalheCTeItem->escolheGrupoInicial(grupoInicial);
        F_CartaCorrecaoEletronicaDetalheCTeItem->ShowModal();
    }

private:
    QWidget* dono_;
};

} // namespace

void registraItemCartaCorrecao()
{
    ServicoTela<TelaItemCartaCorrecao>::Registra([](QWidget* dono) { return std::make_unique<ItemCartaCorrecao>(dono); });
}

TF_CartaCorrecaoEletronicaDetalheCTeItem::TF_CartaCorrecaoEletronicaDetalheCTeItem(db::Dataset& itens, QWidget* owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTeItem"))
    , itens_(itens)
{
    setCaption(QStringLiteral("Carta de Correcao Eletrônica CTe Item"));
    Q_Grupo = CriaConsultaTela(this, QStringLiteral("Q_Grupo"), kSqlGrupo);
    Q_Tags = CriaConsultaTela(this, QStringLiteral("Q_Tags"), kSqlTags);
    Q_validamotorista = CriaConsultaTela(this, QStringLiteral("Q_validamotorista"), kSqlValidaMotorista);

    B_Grava->setCaption(QStringLiteral("&Grava"));
    B_Grava->setToolTip(QStringLiteral("Gravar e fechar a tela"));
    B_Sair->setCaption(QStringLiteral("&Sair"));
    B_Novo->hide();
    Novo1->setVisible(false);
    B_Grava->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::B_GravaClick);
    Grava1->OnClick = B_Grava->OnClick;
    OnShow = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::FormShow);
    OnClose = [](QObject*, ui::TCloseAction&) {};

    montaTela();
    escondePaineis();
    resize(760, 330);
    FirstTabField = cbGrupo;
    FormCreate(this);
    FirstTabField = cbGrupo;
}

ui::TLabel* TF_CartaCorrecaoEletronicaDetalheCTeItem::rotulo(const QString& nome) const
{
    return rotulos_.value(nome);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaTela()
{
    auto* linhaGrupo = new QHBoxLayout;
    linhaGrupo->addWidget(new ui::TLabel(this, QStringLiteral("lblGrupo"), QStringLiteral("Grupo")));
    cbGrupo = new ui::TComboBox(this, QStringLiteral("cbGrupo"));
    cbGrupo->OnCloseUp = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::cbGrupoCloseUp);
    linhaGrupo->addWidget(cbGrupo, 1);
    FormColumn(*this).addLayout(linhaGrupo);

    pnlCampos = new ui::TPanel(this, QStringLiteral("pnlCampos"));
    auto* linhaCampo = new QHBoxLayout(pnlCampos);
    linhaCampo->setContentsMargins(0, 0, 0, 0);
    linhaCampo->addWidget(new ui::TLabel(pnlCampos, QStringLiteral("lblCampo"), QStringLiteral("Campo")));
    cbCampo = new ui::TComboBox(pnlCampos, QStringLiteral("cbCampo"));
    cbCampo->OnCloseUp = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::cbCampoCloseUp);
    linhaCampo->addWidget(cbCampo, 1);
    FormColumn(*this).addWidget(pnlCampos);

    montaCampoSimples();

    pnlCampoComposto = new ui::TPanel(this, QStringLiteral("pnlCampoComposto"));
    auto* composto = new QVBoxLayout(pnlCampoComposto);
    composto->setContentsMargins(0, 0, 0, 0);
    FormColumn(*this).addWidget(pnlCampoComposto, 1);
    montaCodigos();
    montaVeiculo();
    montaMotoristaSeguro();
    montaDocumento();
    montaLocalServico();
    montaEndereco();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaCampoSimples()
{
    pnlCampoSimples = new ui::TPanel(this, QStringLiteral("pnlCampoSimples"));
    auto* lados = new QHBoxLayout(pnlCampoSimples);
    auto* atual = new QVBoxLayout;
    auto* novo = new QVBoxLayout;
    atual->addWidget(new ui::TLabel(pnlCampoSimples, QStringLiteral("lblAtual"), QStringLiteral("Atual")));
    novo->addWidget(new ui::TLabel(pnlCampoSimples, QStringLiteral("lblNovo"), QStringLiteral("Novo Valor")));
    lados->addLayout(atual, 1);
    lados->addLayout(novo, 1);
    const auto painel = [this](QVBoxLayout* lado, const QString& nome, QWidget* controle) {
        auto* p = new ui::TPanel(pnlCampoSimples, nome);
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        controle->setParent(p);
        l->addWidget(controle);
        lado->addWidget(p);
        return p;
    };
    edtCampoCaracterAtual = new ui::TEdit(nullptr, QStringLiteral("edtCampoCaracterAtual"));
    edtCampoCaracterNovo = new ui::TEdit(nullptr, QStringLiteral("edtCampoCaracterNovo"));
    edtCampoNumericoAtual = new ui::TcxCalcEdit(nullptr, QStringLiteral("edtCampoNumericoAtual"));
    edtCampoNumericoNovo = new ui::TcxCalcEdit(nullptr, QStringLiteral("edtCampoNumericoNovo"));
    edtCampoDataAtual = new ui::TcxDateEdit(nullptr, QStringLiteral("edtCampoDataAtual"));
    edtCampoDataNovo = new ui::TcxDateEdit(nullptr, QStringLiteral("edtCampoDataNovo"));
    edtCampoTextoAtual = new ui::TMemo(nullptr, QStringLiteral("edtCampoTextoAtual"));
    edtCampoTextoNovo = new ui::TMemo(nullptr, QStringLiteral("edtCampoTextoNovo"));
    pnlCampoCaracterAtual = painel(atual, QStringLiteral("pnlCampoCaracterAtual"), edtCampoCaracterAtual);
    pnlCampoNumericoAtual = painel(atual, QStringLiteral("pnlCampoNumericoAtual"), edtCampoNumericoAtual);
    pnlCampoDataAtual = painel(atual, QStringLiteral("pnlCampoDataAtual"), edtCampoDataAtual);
    pnlCampoTextoAtual = painel(atual, QStringLiteral("pnlCampoTextoAtual"), edtCampoTextoAtual);
    pnlCampoCaracterNovo = painel(novo, QStringLiteral("pnlCampoCaracterNovo"), edtCampoCaracterNovo);
    pnlCampoNumericoNovo = painel(novo, QStringLiteral("pnlCampoNumericoNovo"), edtCampoNumericoNovo);
    pnlCampoDataNovo = painel(novo, QStringLiteral("pnlCampoDataNovo"), edtCampoDataNovo);
    pnlCampoTextoNovo = painel(novo, QStringLiteral("pnlCampoTextoNovo"), edtCampoTextoNovo);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{edtCampoCaracterAtual, edtCampoNumericoAtual,
                                                                 edtCampoDataAtual, edtCampoTextoAtual})
        c->setReadOnly(true);
    // The observation memos hold at most 500 characters.
    for (ui::TMemo* memo : {edtCampoTextoAtual, edtCampoTextoNovo}) {
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            if (memo->toPlainText().size() > 500)
                memo->setPlainText(memo->toPlainText().left(500));
        });
    }
    atual->addStretch(1);
    novo->addStretch(1);
    FormColumn(*this).addWidget(pnlCampoSimples, 1);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaCodigos()
{
    auto* linha = new QHBoxLayout;
    const auto codigo = [this, linha](const QString& painel, const QString& rotulo, const QString& edit,
                                      const QString& botao, ui::TLabel*& lbl, TNumEdit*& ed, ui::TSpeedButton*& bt) {
        auto* p = new ui::TPanel(pnlCampoComposto, painel);
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        lbl = new ui::TLabel(p, rotulo);
        ed = new TNumEdit(p, edit);
        ed->setDecimals(0);
        ed->setShowSeparator(false);
        bt = new ui::TSpeedButton(p, botao, QStringLiteral("..."));
        l->addWidget(lbl);
        l->addWidget(ed);
        l->addWidget(bt);
        linha->addWidget(p, 1);
        return p;
    };
    pnlFiltroCodigoAtual = codigo(QStringLiteral("pnlFiltroCodigoAtual"), QStringLiteral("lblValorAtual"),
                                  QStringLiteral("edtValorAtual"), QStringLiteral("btnPesquisaValorAtual"), lblValorAtual,
                                  edtValorAtual, btnPesquisaValorAtual);
    pnlFiltroNovoCodigo = codigo(QStringLiteral("pnlFiltroNovoCodigo"), QStringLiteral("lblNovoValor"),
                                 QStringLiteral("edtNovoValor"), QStringLiteral("btnPesquisaNovoValor"), lblNovoValor,
                                 edtNovoValor, btnPesquisaNovoValor);
    edtValorAtual->OnEnter = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtValorAtualEnter);
    edtValorAtual->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtValorAtualExit);
    edtNovoValor->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoValorExit);
    btnPesquisaValorAtual->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::btnPesquisaValorAtualClick);
    btnPesquisaNovoValor->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::btnPesquisaNovoValorClick);
    cce_item::ligaF3(edtValorAtual, btnPesquisaValorAtual);
    cce_item::ligaF3(edtNovoValor, btnPesquisaNovoValor);
    static_cast<QVBoxLayout*>(pnlCampoComposto->layout())->addLayout(linha);
}

ui::TPanel* cce_item::painelDados(QWidget* dono, QLayout* lado, const QString& nome, QMap<QString, ui::TLabel*>& rotulos,
                                  const QList<std::pair<QString, QString>>& campos)
{
    auto* p = new ui::TPanel(dono, nome);
    auto* grade = new QGridLayout(p);
    grade->setContentsMargins(2, 2, 2, 2);
    int linha = 0;
    for (const auto& [rotulo, titulo] : campos) {
        grade->addWidget(new ui::TLabel(p, rotulo + QStringLiteral("Titulo"), titulo), linha, 0);
        auto* valor = new ui::TLabel(p, rotulo);
        rotulos.insert(rotulo, valor);
        grade->addWidget(valor, linha++, 1);
    }
    lado->addWidget(p);
    return p;
}

QHBoxLayout* cce_item::lados(ui::TPanel* composto)
{
    auto* l = new QHBoxLayout;
    static_cast<QVBoxLayout*>(composto->layout())->addLayout(l);
    return l;
}

void cce_item::ligaF3(ui::TControl* edit, ui::TSpeedButton* botao)
{
    edit->OnKeyDown = [botao](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && botao->isEnabled())
            ui::notify(botao->OnClick, botao);
    };
}

QString TF_CartaCorrecaoEletronicaDetalheCTeItem::grupo() const
{
    return Q_Grupo->Active() ? Q_Grupo->FieldByName(QStringLiteral("GRUPO_CTE")).AsString() : QString();
}

int TF_CartaCorrecaoEletronicaDetalheCTeItem::tipoGrupo() const
{
    return Q_Grupo->Active() ? Q_Grupo->FieldByName(QStringLiteral("TIPO_GRUPO")).AsInteger() : 0;
}

bool TF_CartaCorrecaoEletronicaDetalheCTeItem::grupoEndereco() const
{
    return grupo().left(8) == QStringLiteral("Endereço") || grupo() == QLatin1String("Expedidor")
        || grupo() == QLatin1String("Recebedor");
}

bool TF_CartaCorrecaoEletronicaDetalheCTeItem::grupoLocal() const
{
    return grupo() == QStringLiteral("Local Emissão") || grupo() == QStringLiteral("Local Início da Prestação")
        || grupo() == QStringLiteral("Local Final da Prestação");
}

bool TF_CartaCorrecaoEletronicaDetalheCTeItem::grupoTipoServico() const
{
    return QString(grupo()).remove(QLatin1Char(' ')) == QStringLiteral("TipodoServiço");
}

QVariant TF_CartaCorrecaoEletronicaDetalheCTeItem::campoCTe(const QString& coluna) const
{
    db::Field* campo = F_CartaCorrecaoEletronicaCTe->Q_CTe->FindField(coluna);
    return campo ? campo->Value() : QVariant();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::escolheGrupoInicial(const QString& grupo)
{
    grupoInicial_ = grupo;
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    vIdCTe = F_CartaCorrecaoEletronicaCTe->Q_CTe->FieldByName(QStringLiteral("ID_CTE")).AsFloat();
    vDataEmissaoCTe = F_CartaCorrecaoEletronicaCTe->Q_CTe->FieldByName(QStringLiteral("DATA_EMISSAO")).AsDateTime().date();
    if (!Q_Grupo->Active())
        Q_Grupo->Open();
    chavesGrupo_.clear();
    QStringList nomes;
    for (Q_Grupo->First(); !Q_Grupo->Eof(); Q_Grupo->Next())
        chavesGrupo_ << Q_Grupo->FieldByName(QStringLiteral("GRUPO_CTE")).AsString();
    cbGrupo->setItems(chavesGrupo_);
    if (grupoInicial_.isEmpty() || !Q_Grupo->Locate(QStringLiteral("GRUPO_CTE"), grupoInicial_))
        Q_Grupo->First();
    cbGrupo->setItemIndex(int(chavesGrupo_.indexOf(grupo())));
    carregarCamposGrupo();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::cbGrupoCloseUp(QObject*)
{
    if (cbGrupo->ItemIndex() < 0)
        return;
    Q_Grupo->Locate(QStringLiteral("GRUPO_CTE"), chavesGrupo_.value(cbGrupo->ItemIndex()));
    carregarCamposGrupo();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::cbCampoCloseUp(QObject*)
{
    if (cbCampo->ItemIndex() >= 0)
        Q_Tags->Locate(QStringLiteral("ID_TAG_CCE_CTE"), chavesCampo_.value(cbCampo->ItemIndex()));
    configurarPaineis();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarCamposGrupo()
{
    Q_Tags->Close();
    Q_Tags->ParamByName(QStringLiteral("grupo_cte")).SetValue(cbGrupo->Text());
    Q_Tags->Open();
    ValorAtualOLD = 0;
    const bool simples = tipoGrupo() == 1;
    pnlCampoComposto->setVisible(!simples);
    pnlCampoSimples->setVisible(simples);
    pnlCampos->setVisible(simples);
    chavesCampo_.clear();
    QStringList descricoes;
    for (Q_Tags->First(); !Q_Tags->Eof(); Q_Tags->Next()) {
        chavesCampo_ << Q_Tags->FieldByName(QStringLiteral("ID_TAG_CCE_CTE")).AsFloat();
        descricoes << Q_Tags->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    }
    Q_Tags->First();
    cbCampo->setItems(descricoes);
    cbCampo->setItemIndex(descricoes.isEmpty() ? -1 : 0);
    configurarPaineis();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::escondePaineis()
{
    for (QWidget* p : std::initializer_list<QWidget*>{
             pnlCampoCaracterAtual, pnlCampoCaracterNovo, pnlCampoDataAtual, pnlCampoDataNovo, pnlCampoNumericoAtual,
             pnlCampoNumericoNovo, pnlCampoTextoAtual, pnlCampoTextoNovo, pnlEnderecoAtual, pnlEnderecoNovo,
             pnlVeiculoAtual, pnlVeiculoNovo, pnlMotoristaAtual, pnlMotoristaNovo, pnlSeguroAtual, pnlSeguroNovo,
             pnlDocumentoNFeAtual, pnlDocumentoNFeNovo, pnlDocumentoAtual, pnlDocumentoNovo, pnlLocalAtual, pnlNovoLocal,
             pnlTipoServicoAtual, pnlTipoServicoNovo, ckbInserirNovoVeiculo})
        p->hide();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::configurarPaineis()
{
    escondePaineis();
    pnlFiltroCodigoAtual->show();
    pnlFiltroNovoCodigo->show();
    edtValorAtual->setValue(0);
    edtNovoValor->setValue(0);
    edtEntidadeEnderecoNovo->setValue(0);
    edtEntidadeEnderecoNovo->setEnabled(false);
    btnEntidadeEnderecoNovo->setEnabled(false);
    lblEntidadeEnderecoNovo->setCaption({});
    dblkcbb_tiposerviconovo->setItemIndex(-1);
    limparCampos();
    if (Q_Tags->IsEmpty())
        return;

    const QString g = grupo();
    if (tipoGrupo() == 1) {
        const QString campoSefaz = Q_Tags->FieldByName(QStringLiteral("CAMPO_SEFAZ")).AsString();
        const QString tipo = Q_Tags->FieldByName(QStringLiteral("TIPO")).AsString();
        const bool texto = campoSefaz == QLatin1String("xObs");
        pnlCampoTextoAtual->setVisible(texto);
        pnlCampoTextoNovo->setVisible(texto);
        pnlCampoNumericoAtual->setVisible(!texto && tipo == QLatin1String("N"));
        pnlCampoNumericoNovo->setVisible(!texto && tipo == QLatin1String("N"));
        pnlCampoDataAtual->setVisible(!texto && tipo == QLatin1String("D"));
        pnlCampoDataNovo->setVisible(!texto && tipo == QLatin1String("D"));
        pnlCampoCaracterAtual->setVisible(!texto && tipo != QLatin1String("N") && tipo != QLatin1String("D"));
        pnlCampoCaracterNovo->setVisible(!texto && tipo != QLatin1String("N") && tipo != QLatin1String("D"));
        const QVariant valor = cce_item::valorCTe(Q_Tags->FieldByName(QStringLiteral("CAMPO_CTE")).AsString(), vIdCTe);
        if (!valor.isNull() && !valor.toString().isEmpty()) {
            if (texto)
                edtCampoTextoAtual->setText(valor.toString());
            else if (tipo == QLatin1String("C"))
                edtCampoCaracterAtual->setText(valor.toString());
            else if (tipo == QLatin1String("D"))
                edtCampoDataAtual->setDate(valor.toDateTime().date());
            else
                edtCampoNumericoAtual->setValue(valor.toDouble());
        }
    } else if (g == QStringLiteral("Veículo")) {
        pnlVeiculoAtual->show();
        pnlVeiculoNovo->show();
        ckbInserirNovoVeiculo->show();
        ckbInserirNovoVeiculo->setChecked(false);
        lblNovoValor->setCaption(g);
        lblValorAtual->setCaption(g);
    } else if (g == QLatin1String("Motorista")) {
        pnlMotoristaAtual->show();
        pnlMotoristaNovo->show();
        lblNovoValor->setCaption(g);
        lblValorAtual->setCaption(g);
    } else if (g == QLatin1String("Seguro")) {
        pnlSeguroAtual->show();
        pnlSeguroNovo->show();
        pnlFiltroNovoCodigo->hide();
        lblValorAtual->setCaption(g);
    } else if (g == QLatin1String("Documentos")) {
        const bool nfe = campoCTe(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).toInt() == 55;
        pnlDocumentoAtual->setVisible(!nfe);
        pnlDocumentoNovo->setVisible(!nfe);
        pnlDocumentoNFeAtual->setVisible(nfe);
        pnlDocumentoNFeNovo->setVisible(nfe);
        pnlFiltroNovoCodigo->hide();
        lblValorAtual->setCaption(g);
    } else if (grupoLocal()) {
        pnlLocalAtual->show();
        pnlNovoLocal->show();
        lblNovoValor->setCaption(g);
        lblValorAtual->setCaption(g);
        const QString coluna = g == QStringLiteral("Local Emissão")           ? QStringLiteral("ID_CIDADE_LOCAL_EMISSAO")
                               : g == QStringLiteral("Local Início da Prestação") ? QStringLiteral("ID_CIDADE_INICIO_PRESTACAO")
                                                                                : QStringLiteral("ID_CIDADE_FIM_PRESTACAO");
        const QVariant codigo = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT CI.CODIGO FROM ZORVA_FIS.CTE C JOIN ZORVA_FIN.CIDADE CI ON CI.ID_CIDADE = C.%1 "
                           "WHERE C.ID_CTE = :id")
                .arg(coluna),
            {{QStringLiteral("id"), qint64(vIdCTe)}});
        edtValorAtual->setValue(codigo.toDouble());
        edtValorAtualExit(edtValorAtual);
    } else if (grupoEndereco()) {
        pnlEnderecoAtual->show();
        pnlEnderecoNovo->show();
        pnlFiltroCodigoAtual->hide();
        pnlFiltroNovoCodigo->hide();
        rdgTipoEnderecoNovoClick(rdgTipoEnderecoNovo);
        carregarEnderecoAtual();
        carregarEnderecoNovo();
        if (g == QLatin1String("Expedidor") || g == QLatin1String("Recebedor")) {
            carregarEntidadeAtual();
            edtEntidadeEnderecoNovo->setEnabled(true);
            btnEntidadeEnderecoNovo->setEnabled(true);
        }
    } else if (grupoTipoServico()) {
        pnlTipoServicoAtual->show();
        pnlTipoServicoNovo->show();
        pnlFiltroCodigoAtual->hide();
        pnlFiltroNovoCodigo->hide();
        cbb_tiposervicoatual->addItem(campoCTe(QStringLiteral("DESCRICAO_TIPO_SERVICO")).toString());
        cbb_tiposervicoatual->setItemIndex(0);
        carregarTipoServicoAtual();
    }
    ajustarTamanhoTela();
    QApplication::processEvents();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparCampos()
{
    edtCampoCaracterAtual->clear();
    edtCampoCaracterNovo->clear();
    edtCampoNumericoAtual->clear();
    edtCampoNumericoNovo->clear();
    edtCampoDataAtual->setDate({});
    edtCampoDataNovo->setDate({});
    edtCampoTextoNovo->clear();
    edtCampoTextoAtual->clear();
    limparDocumentoAtual();
    limparMotoristaAtual();
    limparSeguroAtual();
    limparVeiculoAtual();
    limparLocalAtual();
    limparEnderecoAtual();
    limparEnderecoNovo();
    limparEntidadeAtual();
    limparEntidadeNova();
    limparDocumentoNovo(false);
    limparMotoristaNovo();
    limparSeguroNovo(false);
    limparVeiculoNovo();
    limparLocalNovo();
    rTipoServicoAtual.idServico = 0;
    rTipoServicoNovo.idServico = 0;
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::ajustarTamanhoTela()
{
    const QString g = grupo();
    int altura = height();
    if (g == QLatin1String("Documentos"))
        altura = campoCTe(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).toInt() == 55 ? 220 : 335;
    else if (g == QLatin1String("Geral") || g == QLatin1String("Impostos") || g == QLatin1String("Transporte"))
        altura = 200;
    else if (g == QLatin1String("Motorista"))
        altura = 225;
    else if (g == QStringLiteral("Observação") || g == QLatin1String("Seguro") || grupoLocal())
        altura = 250;
    else if (g == QStringLiteral("Veículo"))
        altura = 395;
    else if (g.left(8) == QStringLiteral("Endereço"))
        altura = 330;
    // The window never gets smaller than what the group's panels need.
    layout()->activate();
    resize(width(), std::max(altura, minimumSizeHint().height()));
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::B_GravaClick(QObject* Sender)
{
    gravarItens();
    Sair1Click(Sender);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::gravarItens()
{
    if (tipoGrupo() == 1) {
        itemSimples();
        return;
    }
    confereEntidadeNova();
    const QString g = grupo();
    if (g == QStringLiteral("Veículo"))
        itensVeiculo();
    else if (g == QLatin1String("Motorista"))
        itensMotorista();
    else if (g == QLatin1String("Seguro"))
        itensSeguro();
    else if (g == QLatin1String("Documentos"))
        itensDocumento();
    else if (grupoLocal())
        itensLocal();
    else if (grupoEndereco())
        itensEndereco();
    else if (grupoTipoServico())
        itensTipoServico();
    itensEntidade();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itemSimples()
{
    const QString campoSefaz = Q_Tags->FieldByName(QStringLiteral("CAMPO_SEFAZ")).AsString();
    const QString tipo = Q_Tags->FieldByName(QStringLiteral("TIPO")).AsString();
    QString atual, novo;
    if (campoSefaz == QLatin1String("xObs")) {
        atual = edtCampoTextoAtual->Text();
        novo = edtCampoTextoNovo->Text();
    } else if (tipo == QLatin1String("C")) {
        atual = edtCampoCaracterAtual->text();
        novo = edtCampoCaracterNovo->text();
    } else if (tipo == QLatin1String("D")) {
        atual = cce_item::textoData(QDateTime(edtCampoDataAtual->Date(), {}));
        novo = cce_item::textoData(QDateTime(edtCampoDataNovo->Date(), {}));
    } else {
        // Numbers in the items' fixed form, whatever the box shows.
        const auto numero = [](const ui::TcxCalcEdit* e) {
            return e->text().trimmed().isEmpty() ? QString() : cce_item::textoNumero(e->Value());
        };
        atual = numero(edtCampoNumericoAtual);
        novo = numero(edtCampoNumericoNovo);
    }
    adicionaItemTagAtual(novo, atual, 1, 0, enviaPelaVigencia());
}

bool TF_CartaCorrecaoEletronicaDetalheCTeItem::localizaTag(const QString& campoCte)
{
    for (Q_Tags->First(); !Q_Tags->Eof(); Q_Tags->Next())
        if (Q_Tags->FieldByName(QStringLiteral("CAMPO_CTE")).AsString() == campoCte)
            return true;
    return false;
}

int TF_CartaCorrecaoEletronicaDetalheCTeItem::enviaPelaVigencia() const
{
    db::Field& fim = Q_Tags->FieldByName(QStringLiteral("DATA_FIM_VIGENCIA"));
    const QDate data = fim.IsNull() ? DataHoraServidor().date() : fim.AsDateTime().date();
    return data >= vDataEmissaoCTe ? 1 : 0;
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::adicionaItemTagAtual(const QString& novo, const QString& atual, int numeroItem,
                                                                     double idItem, int envia)
{
    const auto texto = [this](const char* campo) { return Q_Tags->FieldByName(QString::fromLatin1(campo)).AsString(); };
    adicionarItem(novo, atual, texto("GRUPO_SEFAZ"), Q_Tags->FieldByName(QStringLiteral("ID_TAG_CCE_CTE")).AsFloat(),
                  texto("CAMPO_SEFAZ"), texto("DESCRICAO"), texto("GRUPO_CTE"), texto("NOME_GRUPO_CTE_DEPENDENCIA"),
                  Q_Tags->FieldByName(QStringLiteral("EXISTE_DEPENDECIA_GRUPO_CTE")).AsFloat(), numeroItem, idItem, envia);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itemCampo(const QString& campoCte, const QString& atual, const QString& novo,
                                                         Comparacao comparacao, int numeroItem, double idItem, bool envia,
                                                         bool sempre)
{
    const bool maiuscula = comparacao == Comparacao::Maiuscula;
    const bool iguais = maiuscula ? atual.toUpper() == novo.toUpper() : atual == novo;
    if ((iguais && !sempre) || !localizaTag(campoCte))
        return;
    adicionaItemTagAtual(maiuscula ? novo.toUpper() : novo, maiuscula ? atual.toUpper() : atual, numeroItem, idItem,
                         envia ? enviaPelaVigencia() : 0);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itemNumero(const QString& campoCte, double atual, double novo, int numeroItem,
                                                          double idItem, bool envia, bool sempre)
{
    if ((atual == novo && !sempre) || !localizaTag(campoCte))
        return;
    adicionaItemTagAtual(cce_item::textoNumero(novo), cce_item::textoNumero(atual), numeroItem, idItem,
                         envia ? enviaPelaVigencia() : 0);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::adicionarItem(const QString& novo, const QString& atual,
                                                             const QString& grupoSefaz, double idTag,
                                                             const QString& campoSefaz, const QString& descricao,
                                                             const QString& grupoCte, const QString& dependencia,
                                                             double existeDependencia, double numeroItem, double idItem,
                                                             int envia)
{
    itens_.Append();
    const auto define = [this](const char* campo, const QVariant& valor) {
        itens_.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
    };
    define("ID_CTE_CCE_ITEM", ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_CCE_ITEM")));
    define("ID_CTE_CCE", 0);
    define("ID_TAG_CCE_CTE", qint64(idTag));
    define("VALOR_ALTERADO", novo);
    define("NUMERO_ITEM_ALTERADO", qint64(numeroItem));
    define("VALOR_OLD", atual);
    define("CAMPO_ALTERADO", descricao);
    define("GRUPO_SEFAZ", grupoSefaz);
    define("CAMPO_SEFAZ", campoSefaz);
    define("ID_ITEM_ALTERADO", qint64(idItem));
    define("ENVIA_TAG_SEFAZ", envia);
    define("GRUPO_CTE", grupoCte);
    define("NOME_GRUPO_CTE_DEPENDENCIA", dependencia);
    define("EXISTE_DEPENDECIA_GRUPO_CTE", qint64(existeDependencia));
    itens_.Post();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnPesquisa(const QString& sql, TNumEdit* edit, bool executaSaida)
{
    // Groups without a look-up of their own have nothing to offer.
    if (sql.isEmpty())
        return;
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString());
    FocaControle(*this, edit);
    if (escolhido.isNull())
        return;
    edit->setValue(escolhido.toDouble());
    if (executaSaida)
        ui::notify(edit->OnExit, edit);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::aviso(const QString& texto, int tipo)
{
    ui::MessageDlg(texto, ui::TMsgDlgType(tipo), ui::mbOK);
    throw ui::Abort();
}

} // namespace zorva
