#include "U_Inutilizacao_CTe.h"

#include "Inutilizacao.h"
#include "TelaGerenciador.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <memory>

namespace zorva {

TF_Inutilizacao_CTe* F_Inutilizacao_CTe = nullptr;
double TF_Inutilizacao_CTe::EmitenteDefault = 0;
QString TF_Inutilizacao_CTe::UltimoProtocolo;
QString TF_Inutilizacao_CTe::RetornoEDoc;

namespace {

const char* const kSqlInutilizacaoCTe =
    "/*9037*/ SELECT i.id_cte_inutilizacao, i.serie, i.numero_inicial, i.numero_final, SUBSTR(i.motivo, 1, 60) motivo,\n"
    "       i.codigo_empresa, i.numero_protocolo, i.id_entidade_emit, e.razao_social, en.nome,\n"
    "       zorva.so_numero(en.cpf_cnpj) cnpj\n"
    "  FROM ZORVA_FIS.CTE_INUTILIZACAO i\n"
    "  LEFT JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = i.codigo_empresa\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = i.id_entidade_emit\n"
    " WHERE i.id_cte_inutilizacao = :id_cte_inutilizacao";

const char* const kSqlInutilizacoes =
    "SELECT i.id_cte_inutilizacao, i.serie, i.numero_inicial, i.numero_final, i.data_criacao, i.usuario_criacao,\n"
    "       i.motivo, i.codigo_empresa, i.numero_protocolo, i.id_entidade_emit,\n"
    "       SUBSTR(i.motivo, 1, 250) motivo_formatado\n"
    "  FROM ZORVA_FIS.CTE_INUTILIZACAO i\n"
    " WHERE i.numero_protocolo IS NOT NULL AND i.id_entidade_emit = :id_entidade_emit\n"
    " ORDER BY i.data_criacao DESC, i.id_cte_inutilizacao DESC";

const char* const kSqlEmpresa =
    "SELECT codigo_empresa \"Empresa\", '(' || TO_CHAR(codigo_empresa, '09') || ') ' || razao_social \"Razão Social\"\n"
    "  FROM ZORVA_FIS.EMPRESA\n"
    " WHERE ZORVA.PERMISSAO_EMPRESA(codigo_empresa) = 1\n"
    " ORDER BY 2";

const char* const kSqlBuscaEntidade =
    "SELECT zorva.so_numero(cpf_cnpj) CNPJ, nome FROM ZORVA_VEN.ENTIDADE WHERE id_entidade = :id_entidade";

// A CT-e issuer: an entity whose carrier row issues CT-es.
const char* const kCondicaoEmissor =
    "EXISTS (SELECT 1 FROM ZORVA_VEN.TRANSPORTADORA t WHERE t.id_entidade = en.id_entidade "
    "AND t.gerar_conhecimento_transporte = 1)";

const char* const kSqlPesquisaEmissor =
    "SELECT en.codigo_entidade \"Emitente\", en.nome \"Razão Social\", en.id_entidade\n"
    "  FROM ZORVA_VEN.ENTIDADE en\n"
    " WHERE EXISTS (SELECT 1 FROM ZORVA_VEN.TRANSPORTADORA t WHERE t.id_entidade = en.id_entidade\n"
    "               AND t.gerar_conhecimento_transporte = 1)";

const char* const kSqlParametros =
    "SELECT TO_CHAR(SYSDATE, 'YY') ano, p.edoc_usuario, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_senha,\n"
    "       zorva.so_numero(en.cpf_cnpj) cnpj\n"
    "  FROM ZORVA_NFE.PARAMETROS p\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = p.codigo_empresa\n"
    "  JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = :id_entidade\n"
    " WHERE p.codigo_empresa = :codigo_empresa";

QVariant valorConsulta(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros, const char* coluna)
{
    db::Query q(BaseDados(), sql);
    for (const auto& [nome, valor] : parametros)
        q.bind(nome, valor);
    q.exec();
    return q.next() ? q.value(QString::fromLatin1(coluna)) : QVariant();
}

} // namespace

TF_Inutilizacao_CTe::TF_Inutilizacao_CTe(QWidget* owner) : TF_DetailGrid5(owner, QStringLiteral("F_Inutilizacao_CTe"))
{
    setCaption(QStringLiteral("Inutilização CTe"));
    inutilizacao::prepararBarra(*this);
    B_Grava->OnClick = ui::handler(this, &TF_Inutilizacao_CTe::B_GravaClick);
    OnShow = ui::handler(this, &TF_Inutilizacao_CTe::FormShow);

    Q_inutilizacaoCTe = CriaConsultaTela(this, QStringLiteral("Q_inutilizacaoCTe"), QString::fromUtf8(kSqlInutilizacaoCTe));
    Q_inutilizacaoCTe->SetCachedUpdates(true);
    db::Dataset::Chain(Q_inutilizacaoCTe->AfterInsert, [this](db::Dataset& d) { Q_inutilizacaoCTeAfterInsert(d); });
    DS_inutilizacaoCTe = new db::DataSource(this);
    DS_inutilizacaoCTe->SetDataSet(Q_inutilizacaoCTe);
    Q_Inutilizacoes = CriaConsultaTela(this, QStringLiteral("Q_Inutilizacoes"), QString::fromUtf8(kSqlInutilizacoes));
    DS_Inutilizacoes = new db::DataSource(this);
    DS_Inutilizacoes->SetDataSet(Q_Inutilizacoes);
    Q_Empresa = CriaConsultaTela(this, QStringLiteral("Q_Empresa"), QString::fromUtf8(kSqlEmpresa));
    DS_Empresa = new db::DataSource(this);
    DS_Empresa->SetDataSet(Q_Empresa);
    Q_BuscaEntidade = CriaConsultaTela(this, QStringLiteral("Q_BuscaEntidade"), QString::fromLatin1(kSqlBuscaEntidade));

    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    auto rotulo = [&](const char* texto, int linha, int coluna) {
        grade->addWidget(new ui::TLabel(painel, {}, QString::fromUtf8(texto)), linha, coluna);
    };
    DBLookupComboBox1 = new ui::TDBLookupComboBox(painel, QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("Empresa"));
    DBLookupComboBox1->setListField(QStringLiteral("Razão Social"));
    DBLookupComboBox1->OnCloseUp = ui::handler(this, &TF_Inutilizacao_CTe::DBLookupComboBox1CloseUp);
    rotulo("Empresa", 0, 0);
    grade->addWidget(DBLookupComboBox1, 0, 1, 1, 3);

    edtEmitente = new TNumEdit(painel, QStringLiteral("edtEmitente"));
    edtEmitente->setDecimals(0);
    edtEmitente->setShowSeparator(true);
    edtEmitente->OnExit = ui::handler(this, &TF_Inutilizacao_CTe::edtEmitenteExit);
    edtEmitente->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { edtEmitenteKeyDown(s, k, m); };
    sbEmitente = new ui::TSpeedButton(painel, QStringLiteral("sbEmitente"));
    sbEmitente->setCaption(QStringLiteral("..."));
    sbEmitente->OnClick = ui::handler(this, &TF_Inutilizacao_CTe::sbEmitenteClick);
    lblEmitente = new ui::TLabel(painel, QStringLiteral("lblEmitente"));
    rotulo("Emitente", 1, 0);
    auto* linhaEmitente = new QHBoxLayout;
    linhaEmitente->addWidget(edtEmitente);
    linhaEmitente->addWidget(sbEmitente);
    linhaEmitente->addWidget(lblEmitente, 1);
    grade->addLayout(linhaEmitente, 1, 1, 1, 3);

    const inutilizacao::CamposFaixa campos = inutilizacao::criarCamposFaixa(painel, *grade, 2, DS_inutilizacaoCTe);
    DBEdit1 = campos.serie;
    DBEdit2 = campos.inicial;
    DBEdit3 = campos.final_;
    DBEdit4 = campos.motivo;
    DBGrid1 = inutilizacao::criarLista(this, DS_Inutilizacoes, false);

    FormColumn(*this).addWidget(painel);
    FormColumn(*this).addWidget(DBGrid1, 1);
    FirstTabField = DBEdit1;
    resize(760, 460);
}

void TF_Inutilizacao_CTe::Q_inutilizacaoCTeAfterInsert(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_cte_inutilizacao"))
        .SetValue(ProximoValorSequencia(QStringLiteral("zorva_fis.sq_cte_inutilizacao")));
}

void TF_Inutilizacao_CTe::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    Q_inutilizacaoCTe->Close();
    Q_inutilizacaoCTe->Open();
    Q_Empresa->Close();
    Q_Empresa->Open();
    DBLookupComboBox1->setKeyValue(EmpresaAtual());
    Q_inutilizacaoCTe->Edit();
    const TelaGerenciador* tela = TelaGerenciadorAberta();
    const double emitente = tela ? tela->emitenteCTe() : 0;
    if (emitente <= 0) {
        setarEmitenteDefault();
    } else {
        edtEmitente->setValue(emitente);
        edtEmitenteExit(edtEmitente);
        FocaControle(*this, DBEdit1);
    }
}

void TF_Inutilizacao_CTe::edtEmitenteKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        sbEmitente->Click();
}

void TF_Inutilizacao_CTe::edtEmitenteExit(QObject*)
{
    const double codigo = edtEmitente->Value();
    const QString sql = QStringLiteral("SELECT en.id_entidade, en.nome FROM ZORVA_VEN.ENTIDADE en "
                                       "WHERE en.codigo_entidade = :codigo AND ")
                        + QString::fromLatin1(kCondicaoEmissor);
    const QVariant id = valorConsulta(sql, {{QStringLiteral("codigo"), codigo}}, "id_entidade");
    const QVariant nome = valorConsulta(sql, {{QStringLiteral("codigo"), codigo}}, "nome");
    lblEmitente->setCaption(codigo != 0 ? nome.toString() : QString());
    if (!db::IsEditState(Q_inutilizacaoCTe->State()))
        Q_inutilizacaoCTe->Edit();
    Q_inutilizacaoCTe->FieldByName(QStringLiteral("id_entidade_emit")).SetValue(id.isNull() ? QVariant() : id);
    Q_inutilizacaoCTe->FieldByName(QStringLiteral("nome")).SetValue(nome.isNull() ? QVariant() : nome);
    atualizaGrid();
}

void TF_Inutilizacao_CTe::sbEmitenteClick(QObject*)
{
    FocaControle(*this, edtEmitente);
    const QVariant id = F_PesquisaGlobal5->Open(QString::fromUtf8(kSqlPesquisaEmissor), 3, 2, kOperadorContendo, pgWordSearch,
                                                QStringLiteral("\"Razão Social\""));
    if (!id.isNull()) {
        Q_inutilizacaoCTe->FieldByName(QStringLiteral("id_entidade_emit")).SetValue(id);
        edtEmitente->setValue(BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("codigo_entidade"),
                                              QStringLiteral("id_entidade"), QString(), id)
                                  .toDouble());
    }
    edtEmitenteExit(edtEmitente);
}

void TF_Inutilizacao_CTe::DBLookupComboBox1CloseUp(QObject*)
{
    atualizaGrid();
    setarEmitenteDefault();
}

void TF_Inutilizacao_CTe::atualizaGrid()
{
    Q_Inutilizacoes->Close();
    Q_Inutilizacoes->ParamByName(QStringLiteral("id_entidade_emit"))
        .SetValue(Q_inutilizacaoCTe->FieldByName(QStringLiteral("id_entidade_emit")).Value());
    Q_Inutilizacoes->Open();
}

void TF_Inutilizacao_CTe::setarEmitenteDefault()
{
    EmitenteDefault = 0;
    const QString sql = QStringLiteral("SELECT en.id_entidade, en.codigo_entidade FROM ZORVA_VEN.ENTIDADE en, ZORVA_FIS.EMPRESA e "
                                       "WHERE e.codigo_empresa = :empresa "
                                       "AND zorva.so_numero(en.cpf_cnpj) = zorva.so_numero(e.cgc) AND ")
                        + QString::fromLatin1(kCondicaoEmissor);
    const std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("empresa"), DBLookupComboBox1->KeyValue()}};
    const QVariant id = valorConsulta(sql, p, "id_entidade");
    if (id.isNull())
        return;
    Q_inutilizacaoCTe->FieldByName(QStringLiteral("ID_ENTIDADE_EMIT")).SetValue(id);
    EmitenteDefault = id.toDouble();
    if (edtEmitente->Value() == 0)
        edtEmitente->setValue(valorConsulta(sql, p, "codigo_entidade").toDouble());
    edtEmitenteExit(edtEmitente);
}

void TF_Inutilizacao_CTe::B_GravaClick(QObject*)
{
    if (inutilizacao::confirmaInutilizacao())
        inutiliza();
}

void TF_Inutilizacao_CTe::inutiliza()
{
    // The typed texts reach the row first.
    ExecutaOnExit();
    db::Dataset& linha = *Q_inutilizacaoCTe;
    const QString motivo = DBEdit4->Text();
    inutilizacao::validarFaixa(linha, motivo, [&linha] {
        if (linha.FieldByName(QStringLiteral("ID_ENTIDADE_EMIT")).IsNull()) {
            ui::MessageDlg(QStringLiteral("O Emitente deve ser preenchido!"), ui::mtError, ui::mbOK);
            throw ui::Abort();
        }
    });
    linha.FieldByName(QStringLiteral("codigo_empresa")).SetValue(DBLookupComboBox1->KeyValue());
    enviarInutilizacao(linha.FieldByName(QStringLiteral("numero_inicial")).AsString(),
                       linha.FieldByName(QStringLiteral("numero_final")).AsString(), DBLookupComboBox1->KeyValue().toDouble(),
                       linha.FieldByName(QStringLiteral("serie")).AsString(), motivo.trimmed());
}

void TF_Inutilizacao_CTe::enviarInutilizacao(const QString& numeroInicial, const QString& numeroFinal, double empresa,
                                             const QString& serie, const QString& motivo)
{
    db::Dataset& linha = *Q_inutilizacaoCTe;
    try {
        const QVariant emitente = linha.FieldByName(QStringLiteral("ID_ENTIDADE_EMIT")).Value();
        const auto configuracao = inutilizacao::lerConfiguracao(
            QString::fromLatin1(kSqlParametros),
            {{QStringLiteral("codigo_empresa"), empresa}, {QStringLiteral("id_entidade"), emitente}});
        if (!configuracao) {
            ui::MessageDlg(QStringLiteral("Parâmetros não cadastrados para empresa ") + QString::number(qint64(empresa))
                               + QStringLiteral("! Por Favor verifique!"),
                           ui::mtError, ui::mbOK);
            throw std::runtime_error("Operação abortada.");
        }
        Q_BuscaEntidade->Close();
        Q_BuscaEntidade->ParamByName(QStringLiteral("id_entidade")).SetValue(emitente);
        Q_BuscaEntidade->Open();
        ParametrosManager parametros = configuracao->parametros;
        IdHTTP1.configurar(parametros);
        ServerURL = IdHTTP1.ServerURL();
        CatalogoManager::InutilizacaoCTe campos{QString::number(configuracao->ano),
                                                Q_BuscaEntidade->FieldByName(QStringLiteral("CNPJ")).AsString(),
                                                serie,
                                                numeroInicial,
                                                numeroFinal,
                                                motivo};
        inutilizacao::Pedido pedido;
        pedido.tabela = QStringLiteral("ZORVA_FIS.CTE_INUTILIZACAO");
        pedido.chave = QStringLiteral("id_cte_inutilizacao");
        pedido.id = linha.FieldByName(QStringLiteral("id_cte_inutilizacao")).Value();
        pedido.sequencia = QStringLiteral("zorva_fis.sq_cte_inutilizacao");
        pedido.colunas = {{QStringLiteral("serie"), linha.FieldByName(QStringLiteral("serie")).Value()},
                          {QStringLiteral("numero_inicial"), linha.FieldByName(QStringLiteral("numero_inicial")).Value()},
                          {QStringLiteral("numero_final"), linha.FieldByName(QStringLiteral("numero_final")).Value()},
                          {QStringLiteral("motivo"), motivo},
                          {QStringLiteral("codigo_empresa"), linha.FieldByName(QStringLiteral("codigo_empresa")).Value()},
                          {QStringLiteral("id_entidade_emit"), emitente}};
        QString resposta;
        pedido.enviar = [&] { return resposta = IdHTTP1.executar(CatalogoManager::inutilizaCTe(campos)); };
        pedido.ler = [](const QString& r) { return inutilizacao::lerRetornoCTe(r); };
        inutilizacao::registrar(pedido);
        validaRetornoInutilizacao(resposta);
    } catch (const std::exception& e) {
        inutilizacao::exibirFalha(e);
    }
}

void TF_Inutilizacao_CTe::validaException(const QString& retorno)
{
    inutilizacao::validaException(retorno);
}

void TF_Inutilizacao_CTe::validaRetornoInutilizacao(const QString& retorno)
{
    const inutilizacao::RetornoInutilizacao lido = inutilizacao::lerRetornoCTe(retorno);
    setarProtocolo(lido.protocolo);
    setarRetorno(lido.mensagem);
    // The stored row gives way to a new one of the same issuer.
    Q_inutilizacaoCTe->Cancel();
    Q_inutilizacaoCTe->Close();
    Q_inutilizacaoCTe->Open();
    Q_inutilizacaoCTe->Edit();
    ui::MessageDlg(lido.mensagem, ui::mtInformation, ui::mbOK);
    edtEmitenteExit(edtEmitente);
}

void TF_Inutilizacao_CTe::setarProtocolo(const QString& numero_protocolo)
{
    UltimoProtocolo = numero_protocolo;
}

void TF_Inutilizacao_CTe::setarRetorno(const QString& retorno_edoc)
{
    RetornoEDoc = retorno_edoc;
}

void abrirInutilizacaoCTe(QWidget* owner)
{
    mostrarDialogo(F_Inutilizacao_CTe, std::make_unique<TF_Inutilizacao_CTe>(owner));
}

} // namespace zorva
