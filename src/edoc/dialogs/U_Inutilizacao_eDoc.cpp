#include "U_Inutilizacao_eDoc.h"

#include "Inutilizacao.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <memory>

namespace zorva {

TF_Inutilizacao_eDoc* F_Inutilizacao_eDoc = nullptr;
double TF_Inutilizacao_eDoc::NotaServicoEletronica = 0;
QString TF_Inutilizacao_eDoc::UltimoProtocolo;
QString TF_Inutilizacao_eDoc::RetornoEDoc;

namespace {

const char* const kSqlInutilizacaoEdoc =
    "/*9037*/ SELECT i.id_inutilizacao_nfe, i.serie, i.numero_inicial, i.numero_final, SUBSTR(i.motivo, 1, 60) motivo,\n"
    "       i.codigo_empresa, i.numero_protocolo, i.indicador_operacao\n"
    "  FROM ZORVA_MAT.INUTILIZACAO_NFE i\n"
    " WHERE i.id_inutilizacao_nfe = :id_inutilizacao_nfe";

const char* const kSqlInutilizacoes =
    "/*9037*/ SELECT i.id_inutilizacao_nfe, i.serie, i.numero_inicial, i.numero_final, i.data_criacao, i.usuario_criacao,\n"
    "       i.motivo, i.codigo_empresa, i.numero_protocolo, i.indicador_operacao,\n"
    "       SUBSTR(i.motivo, 1, 250) motivo_formatado,\n"
    "       DECODE(i.indicador_operacao, 0, '0 - Entrada', 1, '1 - Saída') operacao\n"
    "  FROM ZORVA_MAT.INUTILIZACAO_NFE i\n"
    " WHERE i.numero_protocolo IS NOT NULL AND i.codigo_empresa = :codigo_empresa\n"
    "   AND (:NOTA_SERVICO_ELETRONICA = 0\n"
    "        OR i.serie = (SELECT p.serie_nfse FROM ZORVA_VEN.PARAMETROS p WHERE p.codigo_empresa = i.codigo_empresa))\n"
    " ORDER BY i.data_criacao DESC, i.id_inutilizacao_nfe DESC";

const char* const kSqlParametros =
    "SELECT TO_CHAR(SYSDATE, 'YY') ano, p.edoc_usuario, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_senha,\n"
    "       zorva.so_numero(e.cgc) cnpj\n"
    "  FROM ZORVA_NFE.PARAMETROS p\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = p.codigo_empresa\n"
    " WHERE p.codigo_empresa = :codigo_empresa";

// The operation changes only with the mouse.
class ComboOperacao : public ui::TComboBox {
public:
    using ui::TComboBox::TComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

} // namespace

TF_Inutilizacao_eDoc::TF_Inutilizacao_eDoc(QWidget* owner) : TF_DetailGrid5(owner, QStringLiteral("F_Inutilizacao_eDoc"))
{
    setCaption(QStringLiteral("Inutilização"));
    inutilizacao::prepararBarra(*this);
    B_Grava->OnClick = ui::handler(this, &TF_Inutilizacao_eDoc::B_GravaClick);
    OnShow = ui::handler(this, &TF_Inutilizacao_eDoc::FormShow);

    Q_inutilizacaoEdoc = CriaConsultaTela(this, QStringLiteral("Q_inutilizacaoEdoc"), QString::fromLatin1(kSqlInutilizacaoEdoc));
    Q_inutilizacaoEdoc->SetCachedUpdates(true);
    db::Dataset::Chain(Q_inutilizacaoEdoc->AfterInsert, [this](db::Dataset& d) { Q_inutilizacaoEdocAfterInsert(d); });
    DS_inutilizacaoEdoc = new db::DataSource(this);
    DS_inutilizacaoEdoc->SetDataSet(Q_inutilizacaoEdoc);
    Q_Inutilizacoes = CriaConsultaTela(this, QStringLiteral("Q_Inutilizacoes"), QString::fromUtf8(kSqlInutilizacoes));
    DS_Inutilizacoes = new db::DataSource(this);
    DS_Inutilizacoes->SetDataSet(Q_Inutilizacoes);

    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    const inutilizacao::CamposFaixa campos = inutilizacao::criarCamposFaixa(painel, *grade, 0, DS_inutilizacaoEdoc);
    DBEdit1 = campos.serie;
    DBEdit2 = campos.inicial;
    DBEdit3 = campos.final_;
    DBEdit4 = campos.motivo;
    cmbOperacao = new ComboOperacao(painel, QStringLiteral("cmbOperacao"));
    cmbOperacao->addItems({QStringLiteral("0 - Entrada"), QStringLiteral("1 - Saída")});
    cmbOperacao->setCurrentIndex(1);
    grade->addWidget(new ui::TLabel(painel, {}, QStringLiteral("Operação")), 3, 0);
    grade->addWidget(cmbOperacao, 3, 1);
    DBGrid1 = inutilizacao::criarLista(this, DS_Inutilizacoes, true);
    FormColumn(*this).addWidget(painel);
    FormColumn(*this).addWidget(DBGrid1, 1);
    FirstTabField = DBEdit1;
    resize(760, 460);
}

void TF_Inutilizacao_eDoc::setarTipoInutilizacao(double pnota_servico_eletronica)
{
    NotaServicoEletronica = pnota_servico_eletronica;
}

void TF_Inutilizacao_eDoc::Q_inutilizacaoEdocAfterInsert(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_inutilizacao_nfe"))
        .SetValue(ProximoValorSequencia(QStringLiteral("zorva_mat.sq_inutilizacao_nfe")));
    DataSet.FieldByName(QStringLiteral("indicador_operacao")).SetValue(cmbOperacao->currentIndex());
}

void TF_Inutilizacao_eDoc::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    Q_Inutilizacoes->Close();
    Q_Inutilizacoes->ParamByName(QStringLiteral("codigo_empresa")).SetValue(EmpresaAtual());
    Q_Inutilizacoes->ParamByName(QStringLiteral("NOTA_SERVICO_ELETRONICA")).SetValue(NotaServicoEletronica != 0 ? 1 : 0);
    Q_Inutilizacoes->Open();
    Q_inutilizacaoEdoc->Close();
    Q_inutilizacaoEdoc->Open();
}

void TF_Inutilizacao_eDoc::B_GravaClick(QObject*)
{
    if (inutilizacao::confirmaInutilizacao())
        inutiliza();
}

void TF_Inutilizacao_eDoc::inutiliza()
{
    ExecutaOnExit();
    db::Dataset& linha = *Q_inutilizacaoEdoc;
    const QString motivo = DBEdit4->Text();
    inutilizacao::validarFaixa(linha, motivo);
    const int empresa = EmpresaAtual();
    try {
        linha.FieldByName(QStringLiteral("codigo_empresa")).SetValue(empresa);
        enviarInutilizacaoEdoc(linha.FieldByName(QStringLiteral("numero_inicial")).AsString(),
                               linha.FieldByName(QStringLiteral("numero_final")).AsString(), empresa,
                               linha.FieldByName(QStringLiteral("serie")).AsString(), motivo.trimmed());
    } catch (const std::exception& e) {
        throw std::runtime_error(("Problemas ao Inutilizar numeração!\n" + QString::fromUtf8(e.what())).toStdString());
    }
}

void TF_Inutilizacao_eDoc::enviarInutilizacaoEdoc(const QString& numeroInicial, const QString& numeroFinal, double empresa,
                                                  const QString& serie, const QString& motivo)
{
    db::Dataset& linha = *Q_inutilizacaoEdoc;
    try {
        const auto configuracao =
            inutilizacao::lerConfiguracao(QString::fromLatin1(kSqlParametros), {{QStringLiteral("codigo_empresa"), empresa}});
        if (!configuracao)
            throw std::runtime_error(QStringLiteral("Parâmetros não cadastrados para empresa %1! Por Favor verifique!")
                                         .arg(qint64(empresa))
                                         .toStdString());
        IdHTTP1.configurar(configuracao->parametros);
        ServerURL = IdHTTP1.ServerURL();
        const CatalogoManager::Inutilizacao campos{configuracao->parametros.grupo,
                                                   configuracao->parametros.cnpj,
                                                   QString::number(configuracao->ano),
                                                   serie,
                                                   numeroInicial,
                                                   numeroFinal,
                                                   motivo};
        const TipoDocumentoManager tipo = NotaServicoEletronica != 0 ? TipoDocumentoManager::NFSe : TipoDocumentoManager::NFe;
        inutilizacao::Pedido pedido;
        pedido.tabela = QStringLiteral("ZORVA_MAT.INUTILIZACAO_NFE");
        pedido.chave = QStringLiteral("id_inutilizacao_nfe");
        pedido.id = linha.FieldByName(QStringLiteral("id_inutilizacao_nfe")).Value();
        pedido.sequencia = QStringLiteral("zorva_mat.sq_inutilizacao_nfe");
        pedido.colunas = {{QStringLiteral("serie"), linha.FieldByName(QStringLiteral("serie")).Value()},
                          {QStringLiteral("numero_inicial"), linha.FieldByName(QStringLiteral("numero_inicial")).Value()},
                          {QStringLiteral("numero_final"), linha.FieldByName(QStringLiteral("numero_final")).Value()},
                          {QStringLiteral("motivo"), motivo},
                          {QStringLiteral("codigo_empresa"), empresa},
                          {QStringLiteral("indicador_operacao"), linha.FieldByName(QStringLiteral("indicador_operacao")).Value()}};
        QString resposta;
        pedido.enviar = [&] { return resposta = IdHTTP1.executar(CatalogoManager::inutiliza(tipo, campos)); };
        pedido.ler = [](const QString& r) { return inutilizacao::lerRetornoEDoc(r); };
        inutilizacao::registrar(pedido);
        validaRetornoInutilizacao(resposta);
    } catch (const std::exception& e) {
        inutilizacao::exibirFalha(e);
    }
}

void TF_Inutilizacao_eDoc::validaException(const QString& retorno)
{
    inutilizacao::validaException(retorno);
}

void TF_Inutilizacao_eDoc::validaRetornoInutilizacao(const QString& retorno)
{
    const inutilizacao::RetornoInutilizacao lido = inutilizacao::lerRetornoEDoc(retorno);
    setarProtocolo(lido.protocolo);
    setarRetorno(lido.mensagem);
    Q_inutilizacaoEdoc->Cancel();
    ui::MessageDlg(lido.mensagem, ui::mtInformation, ui::mbOK);
    Q_Inutilizacoes->Close();
    Q_Inutilizacoes->Open();
    Q_inutilizacaoEdoc->Close();
    Q_inutilizacaoEdoc->Open();
}

void TF_Inutilizacao_eDoc::setarProtocolo(const QString& numero_protocolo)
{
    UltimoProtocolo = numero_protocolo;
}

void TF_Inutilizacao_eDoc::setarRetorno(const QString& retorno_edoc)
{
    RetornoEDoc = retorno_edoc;
}

void abrirInutilizacaoEDoc(QWidget* owner, int tipo)
{
    auto dialogo = std::make_unique<TF_Inutilizacao_eDoc>(owner);
    dialogo->setarTipoInutilizacao(tipo);
    mostrarDialogo(F_Inutilizacao_eDoc, std::move(dialogo));
}

} // namespace zorva
