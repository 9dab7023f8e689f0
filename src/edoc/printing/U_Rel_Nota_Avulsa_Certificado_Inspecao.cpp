#include "edoc/printing/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

#include "edoc/printing/RotinasCertificado.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Rotinas.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

namespace zorva {

TF_Rel_Nota_Avulsa_Certificado_Inspecao* F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;

namespace {

const QString kGuiaDezuv = QStringLiteral("ex_impressao_guia_transito_dezuv");

// The outbound note's items per product line; with the SIF code as its first column for the
// routines that print it.
QString sqlRelatorio(bool codigoSif)
{
    const QString sif = codigoSif ? QStringLiteral("P.CODIGO_PRODUTO || '/' || E.SIF CODIGO_PRODUTO_SIF,\n       ") : QString();
    const QString data = codigoSif ? QString() : QStringLiteral("N.DATA_EMISSAO, ");
    const QString agrupaSif = codigoSif ? QStringLiteral("P.CODIGO_PRODUTO, ") : QStringLiteral("N.DATA_EMISSAO, ");
    return QStringLiteral(
               "--GESTÃO VENDAS\n"
               "SELECT %1NVL(P.DESCRICAO_CERTIFICADO, I.DESCRICAO) DESCRICAO,\n"
               "       E.CIDADE || ' - ' || E.UF PONTO_EMBARQUE, E.CIDADE CIDADE, E.ENDERECO ENDERECO_ORIGEM,\n"
               "       E.RAZAO_SOCIAL REMETENTE, E.RAZAO_SOCIAL EMBARCADOR,\n"
               "       NVL((SELECT MAX(M.MARCA) FROM ZORVA_MAT.ITEM_NOTA_SERVICO M WHERE M.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA), ' ') MARCA,\n"
               "       E.ESTABELECIMENTO_ORIGEM, E.SIF, SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO, %2\n"
               "       (SELECT COUNT(*) FROM ZORVA_MAT.ITEM_NOTA_SERVICO T WHERE T.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA) QUANTIDADE_TOTAL,\n"
               "       (SELECT SUM(T.PESO) FROM ZORVA_MAT.ITEM_NOTA_SERVICO T WHERE T.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA) PESO_TOTAL,\n"
               "       I.SEQUENCIAL_PRODUTO PRODUTO, N.NOTA_SAIDA, TO_CHAR(N.NOTA_SAIDA) NOTAS,\n"
               "       ENT.NOME CONSIGNATARIO, ENT.CIDADE || ' - ' || ENT.UF DESTINO,\n"
               "       ENT.ENDERECO || ' ' || ENT.NUMERO ENDERECO_DESTINO,\n"
               "       NVL2(I.SEQUENCIAL_PRODUTO, P.ESPECIE_VOLUME, I.UNIDADE) NATUREZA_VOLUME\n"
               "  FROM ZORVA_MAT.NOTA_SAIDA N\n"
               "  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE\n"
               "  JOIN ZORVA_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = C.ID_ENTIDADE\n"
               "  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"
               "  JOIN ZORVA_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA\n"
               "  LEFT JOIN ZORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
               " WHERE N.SEQUENCIAL_NOTA = :NOTA_SAIDA AND N.SITUACAO = 'I'\n"
               " GROUP BY %3NVL(P.DESCRICAO_CERTIFICADO, I.DESCRICAO), E.CIDADE, E.UF, E.ENDERECO, E.RAZAO_SOCIAL,\n"
               "          E.ESTABELECIMENTO_ORIGEM, E.SIF, N.SEQUENCIAL_NOTA, I.SEQUENCIAL_PRODUTO, N.NOTA_SAIDA, ENT.NOME,\n"
               "          ENT.CIDADE, ENT.UF, ENT.ENDERECO, ENT.NUMERO, P.ESPECIE_VOLUME, I.UNIDADE\n"
               " ORDER BY 1")
        .arg(sif, data, agrupaSif);
}

// Page of the transit guide and of the certificate by configured routine: lines, columns,
// lines per inch, characters per inch.
struct Pagina {
    int linhas;
    int colunas;
    int lpi;
    int cpi;
};

struct PaginaRotina {
    const char* nome;
    Pagina pagina;
};

constexpr PaginaRotina kPaginasGuia[] = {
    {"ex_impressao_guia_transito_tavira_para", {51, 136, 6, 17}},
    {"ex_impressao_guia_transito_quembre", {57, 155, 8, 20}},
    {"ex_ImpressaoGuiaTransitoQuembreDezuv", {57, 155, 8, 20}},
    {"ex_impressao_guia_transito_quembre_iguatemi", {57, 155, 8, 20}},
    {"ex_impressao_guia_transito_dezuv", {44, 136, 6, 20}},
    {"ex_impressao_guia_transito_corbanda", {64, 160, 8, 17}},
    {"ex_impressao_guia_transito_pracamelo", {51, 136, 6, 17}},
    {"ex_ImpressaoGuiaTransitoTesquiro", {48, 133, 6, 17}},
    {"ex_impressao_guia_transito_gramundi", {64, 133, 8, 17}},
    {"ex_impressao_guia_transito_vetumi_cassilandia", {48, 136, 6, 17}},
    {"ex_impressao_guia_transito_pelvora", {44, 136, 6, 17}},
};
constexpr Pagina kPaginaGuia{44, 136, 6, 17};
constexpr Pagina kPaginaGuiaKrasoltComestivel{63, 140, 8, 17};

constexpr PaginaRotina kPaginasCertificado[] = {
    {"ex_impressao_certificado_sanitario_varzelim", {51, 142, 6, 17}},
    {"ex_impressao_certificado_sanitario_tavira_para", {51, 142, 6, 17}},
    {"ex_impressao_certificado_sanitario_quembre", {57, 155, 8, 20}},
    {"ex_impressao_certificado_sanitario_rozode", {57, 155, 8, 20}},
    {"ex_impressao_certificado_sanitario_quembre_iguatemi", {57, 155, 8, 20}},
    {"ex_ImpressaoCertificadoSanitarioQuembreDezuv", {57, 155, 8, 20}},
    {"ex_impressao_certificado_sanitario_quembre_jiparana", {57, 155, 8, 20}},
    {"ex_impressao_certificado_sanitario_corbanda", {64, 160, 8, 17}},
    {"ex_ImpressaoCertificadoSanitarioTesquiro", {48, 133, 6, 17}},
    {"ex_impressao_certificado_sanitario_gramundi", {64, 133, 8, 17}},
    {"ex_impressao_certificado_sanitario_krasolt", {44, 136, 6, 17}},
    {"ex_impressao_certificado_sanitario_pelvora", {48, 136, 6, 17}},
};
constexpr Pagina kPaginaCertificado{44, 142, 6, 17};

template <std::size_t N>
Pagina paginaDe(const PaginaRotina (&tabela)[N], const QString& rotina, Pagina padrao)
{
    for (const PaginaRotina& p : tabela)
        if (rotina == QLatin1String(p.nome))
            return p.pagina;
    return padrao;
}

QString rotinaConfigurada(const char* coluna)
{
    return ValorConfiguracao(QString::fromLatin1(coluna)).toString().trimmed();
}

} // namespace

// Where one customer's totals block prints its items (line 0: the item is not on that form).
struct TF_Rel_Nota_Avulsa_Certificado_Inspecao::LayoutTotais {
    struct Pos {
        int linha = 0;
        int coluna = 0;
    };
    enum class Estabelecimento { Nenhum, OrigemSif, DigitadoOuOrigem };

    Pos notas, serie, graus, consignatario, meioTransporte, destino, horaLacre, numeroLacre, vias;
    Pos dia, mes, ano, cidade;
    Pos pesoTotal, quantidadeTotal;
    Pos pontoEmbarque, remetente, embarcador;
    Pos estabelecimento;
    Estabelecimento textoEstabelecimento = Estabelecimento::Nenhum;
    // With the company's own data: its city and name, and the identification with the name.
    Pos cidadeEmpresa, nomeEmpresa, identificacaoEmpresa;
    Pos fixo;
    QString textoFixo;
    bool anoDoisDigitos = false;
    bool dataDaNota = false;
};

TF_Rel_Nota_Avulsa_Certificado_Inspecao::TF_Rel_Nota_Avulsa_Certificado_Inspecao(QWidget* owner)
    : TF_Print_Form(owner, QStringLiteral("F_Rel_Nota_Avulsa_Certificado_Inspecao"))
{
    setCaption(QStringLiteral("Parâmetros de Impressão do Certificado / Guia"));
    auto* painel = new QWidget(this);
    auto* campos = new QFormLayout(painel);
    rgTipoDocumento = new ui::TRadioGroup(painel, QStringLiteral("rgTipoDocumento"));
    rgTipoDocumento->setTitle(QStringLiteral("Tipo Documento"));
    rgTipoDocumento->setItems({QStringLiteral("Guia Trânsito"), QStringLiteral("Certificado Sanitário")});
    campos->addRow(rgTipoDocumento);
    const auto campo = [&](ui::TEdit*& e, const char* nome, const char* rotulo) {
        e = new ui::TEdit(painel, QString::fromLatin1(nome));
        if (rotulo)
            campos->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    campo(edSerie, "edSerie", "Série");
    auto* graus = new QHBoxLayout;
    campo(edGrau1, "edGrau1", nullptr);
    campo(edGrau2, "edGrau2", nullptr);
    graus->addWidget(edGrau1);
    graus->addWidget(edGrau2);
    campos->addRow(QStringLiteral("Graus"), graus);
    campo(edVias, "edVias", "Vias")->setValidator(new QIntValidator(0, 99, edVias));
    campo(edHoraLacre, "edHoraLacre", "Hora Lacre")->setInputMask(QStringLiteral("99:99"));
    campo(edNumeroLacre, "edNumeroLacre", "Número Lacre");
    campo(edMeioTransporte, "edMeioTransporte", "Meio Transporte");
    campo(edPlaca, "edPlaca", "Placa")->setCharCase(ui::ecUpperCase);
    EdtSif = new ui::TEdit(painel, QStringLiteral("EdtSif"));
    lblSif = new ui::TLabel(painel, QStringLiteral("lblSif"), QStringLiteral("SIF"));
    campos->addRow(lblSif, EdtSif);
    campo(edtEstabelecimentoOrigem, "edtEstabelecimentoOrigem", "Estabelecimento de Origem")->setCharCase(ui::ecUpperCase);
    Memo1 = new ui::TMemo(painel, QStringLiteral("Memo1"));
    campos->addRow(QStringLiteral("Observações"), Memo1);
    FormColumn(*this).addWidget(painel, 1);

    RDprint1 = new TRDprint(this);
    Q_Parametro_Impressao = CriaConsultaTela(
        this, QStringLiteral("Q_Parametro_Impressao"),
        QStringLiteral("/*PRG 6005*/ SELECT NVL(SERIE_CERTIFICADO, 1) SERIE, NVL(GRAUS_CERTIFICADO, 0) GRAUS, "
                       "NVL(VIAS_CERTIFICADO, 3) VIAS, INFORMAR_NUMERO_SIF FROM ZORVA_VEN.PARAMETROS "
                       "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    Q_Verifica_Imprime_Dados = CriaConsultaTela(
        this, QStringLiteral("Q_Verifica_Imprime_Dados"),
        QStringLiteral("SELECT IMPRIME_DADOS_CERTIFICADO, CODIGO_EMPRESA_CERTIFICADO CODIGO_EMPRESA FROM ZORVA_VEN.PARAMETROS "
                       "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    Q_Relatorio = CriaConsultaTela(this, QStringLiteral("Q_Relatorio"), sqlRelatorio(false));
    Q_RelatorioVetumi = CriaConsultaTela(this, QStringLiteral("Q_RelatorioVetumi"), sqlRelatorio(true));

    B_Imprime->OnClick = ui::handler(this, &TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick);
    B_Visualiza->OnClick = ui::handler(this, &TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick);
    OnShow = ui::handler(this, &TF_Rel_Nota_Avulsa_Certificado_Inspecao::FormShow);
}

TF_Rel_Nota_Avulsa_Certificado_Inspecao::~TF_Rel_Nota_Avulsa_Certificado_Inspecao()
{
    if (F_Rel_Nota_Avulsa_Certificado_Inspecao == this)
        F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::FormShow(QObject* Sender)
{
    TF_Print_Form::FormShow(Sender);
    for (db::Dataset* q : {Q_Verifica_Imprime_Dados, Q_Parametro_Impressao}) {
        q->Close();
        q->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(vCodigoEmpresa);
        q->Open();
    }
    const bool temParametros = !Q_Parametro_Impressao->IsEmpty();
    edSerie->setText(temParametros ? Q_Parametro_Impressao->FieldByName(QStringLiteral("SERIE")).AsString() : QStringLiteral("1"));
    edGrau1->setText(temParametros ? Q_Parametro_Impressao->FieldByName(QStringLiteral("GRAUS")).AsString() : QStringLiteral("0"));
    edVias->setText(temParametros ? Q_Parametro_Impressao->FieldByName(QStringLiteral("VIAS")).AsString() : QStringLiteral("3"));
    const bool informaSif = temParametros && Q_Parametro_Impressao->FieldByName(QStringLiteral("INFORMAR_NUMERO_SIF")).AsInteger() == 1;
    EdtSif->clear();
    EdtSif->setVisible(informaSif);
    lblSif->setVisible(informaSif);
    if (informaSif)
        EdtSif->setText(db::Query::scalar(BaseDados(), QStringLiteral("SELECT SIF FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e"),
                                          {{QStringLiteral("e"), EmpresaAtual()}})
                            .toString());
}

bool TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeDadosEmpresa() const
{
    return Q_Verifica_Imprime_Dados->Active() && !Q_Verifica_Imprime_Dados->IsEmpty()
           && Q_Verifica_Imprime_Dados->FieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).AsInteger() == 1;
}

QString TF_Rel_Nota_Avulsa_Certificado_Inspecao::HoraLacre() const
{
    return edHoraLacre->text();
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick(QObject* Sender)
{
    const int tipo = rgTipoDocumento->ItemIndex();
    if (tipo < 0) {
        ui::MessageDlg(QStringLiteral("Informe o tipo de Documento para imprimir!"), ui::mtInformation, ui::mbOK);
        return;
    }
    const bool guia = tipo == 0;
    const QString rotinaGuia = rotinaConfigurada("imprime_guia_transito");
    const QString rotina = guia ? rotinaGuia : rotinaConfigurada("imprime_certificado_inspecao");
    if (rotinaGuia == kGuiaDezuv)
        Q_Relatorio->SQL.SetText(Q_RelatorioVetumi->SQL.Text());
    Q_Relatorio->Close();
    Q_Relatorio->ParamByName(QStringLiteral("NOTA_SAIDA")).SetValue(vSequencialNotaSaida);
    Q_Relatorio->Open();
    if (Q_Relatorio->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Não há produtos para imprimir!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    RDprint1->Preview = Sender == B_Visualiza;
    RDprint1->Titulo = guia ? QStringLiteral("Guia Trânsito") : QStringLiteral("Certificado Sanitário");
    definePagina(guia, rotina);
    RDprint1->Abrir();
    try {
        if (guia)
            ImprimeGuiaConfigurada();
        else
            ImprimeCertificadoConfigurado();
    } catch (...) {
        // Nothing of a failed routine is printed.
        RDprint1->Abrir();
        RDprint1->Preview = true;
        throw;
    }
    RDprint1->Fechar();
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::definePagina(bool guia, const QString& rotina)
{
    Pagina pagina = guia ? paginaDe(kPaginasGuia, rotina, kPaginaGuia) : paginaDe(kPaginasCertificado, rotina, kPaginaCertificado);
    if (guia
        && (rotina == QLatin1String("ex_impressao_guia_transito_krasolt")
            || rotina == QLatin1String("ex_impressao_guia_transito_pelvora"))) {
        layout_comestivel = VerificaProdutoComestivelNaoComestivel();
        if (rotina == QLatin1String("ex_impressao_guia_transito_krasolt") && layout_comestivel == 1)
            pagina = kPaginaGuiaKrasoltComestivel;
    }
    RDprint1->TamanhoQteLinhas = pagina.linhas;
    RDprint1->TamanhoQteColunas = pagina.colunas;
    RDprint1->TamanhoQteLPP = pagina.lpi;
    RDprint1->FonteTamanhoPadrao = pagina.cpi;
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::executaConfigurada(const QString& configuracao, const QString& falha)
{
    try {
        const QString nome = ValorConfiguracao(configuracao).toString().trimmed();
        const TRotinaImpressaoCertificado rotina = nome.isEmpty() ? nullptr : RotinaImpressaoCertificado(nome);
        if (!rotina)
            throw ErroCarregandoDll();
        F_Rel_Nota_Avulsa_Certificado_Inspecao = this;
        rotina(F_Rel_Nota_Avulsa_Certificado_Inspecao);
    } catch (const ErroCarregandoDll&) {
        ui::MessageDlg(falha, ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeCertificadoConfigurado()
{
    executaConfigurada(QStringLiteral("imprime_certificado_inspecao"),
                       QStringLiteral("Não foi possível executar a impressão do(s) certificado(s) sanitário!"));
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeGuiaConfigurada()
{
    executaConfigurada(QStringLiteral("imprime_guia_transito"),
                       QStringLiteral("Não foi possível executar a impressão da(s) guia(s) de transito!"));
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaDiversos()
{
    Consignatario_Fim = Q_Relatorio->FieldByName(QStringLiteral("CONSIGNATARIO")).AsString();
    Destino_Fim = Q_Relatorio->FieldByName(QStringLiteral("DESTINO")).AsString();
    if (ChecouDiversos)
        return;
    ImprimeDiversos = Consignatario_Ini != Consignatario_Fim && Destino_Ini != Destino_Fim;
    ChecouDiversos = true;
}

QString TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(const QString& Line)
{
    QString r = Line;
    for (QChar& c : r)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return r;
}

int TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaProdutoComestivelNaoComestivel()
{
    db::Query q(BaseDados(), QStringLiteral("/*PRG#8939*/ SELECT DISTINCT NVL(P.COMESTIVEL, 0) COMESTIVEL "
                                            "FROM ZORVA_MAT.NOTA_SAIDA N "
                                            "JOIN ZORVA_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA "
                                            "LEFT JOIN ZORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                            "WHERE N.NOTA_SAIDA = :nota"));
    q.bind(QStringLiteral("nota"), vNotaSaida);
    q.exec();
    if (!q.next()) {
        ui::MessageDlg(QStringLiteral("Não há produtos para imprimir!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    return q.value(0).toInt();
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::imprimeTotais(const LayoutTotais& l)
{
    const auto imp = [this](const LayoutTotais::Pos& p, const QString& texto, TFonteRDprint fonte = comp17) {
        if (p.linha > 0)
            RDprint1->ImpF(p.linha, p.coluna + Col, texto, fonte);
    };
    const auto campo = [this](const char* nome) { return Q_Relatorio->FieldByName(QString::fromLatin1(nome)).AsString(); };
    const bool dadosEmpresa = ImprimeDadosEmpresa();
    imp(l.notas, campo("NOTAS"));
    imp(l.serie, edSerie->text());
    imp(l.graus, edGrau1->text() + QLatin1Char(' ') + edGrau2->text());
    imp(l.pesoTotal, CompletaEspacosEsquerda(text::FormatFloat(QStringLiteral(",0.000"), Total_Peso), 15));
    imp(l.quantidadeTotal, CompletaEspacosEsquerda(text::FormatFloat(QStringLiteral(",0.00"), Total_Quantidade), 10));
    imp(l.pontoEmbarque, campo("PONTO_EMBARQUE"));
    imp(l.remetente, campo("REMETENTE"));
    imp(l.embarcador, campo("EMBARCADOR"));
    imp(l.consignatario, ImprimeDiversos ? QStringLiteral("DIVERSOS") : Consignatario_Ini);
    if (dadosEmpresa && l.identificacaoEmpresa.linha > 0) {
        const QString identificacao = Q_Verifica_Imprime_Dados->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsString();
        imp(l.identificacaoEmpresa, identificacao + QLatin1Char(' ') + NomeEmpresa(vCodigoEmpresa));
    } else if (l.textoEstabelecimento == LayoutTotais::Estabelecimento::OrigemSif) {
        imp(l.estabelecimento, campo("ESTABELECIMENTO_ORIGEM") + QStringLiteral("- S.I.F ") + EdtSif->text());
    } else if (l.textoEstabelecimento == LayoutTotais::Estabelecimento::DigitadoOuOrigem) {
        imp(l.estabelecimento, edtEstabelecimentoOrigem->text().isEmpty() ? campo("ESTABELECIMENTO_ORIGEM")
                                                                          : edtEstabelecimentoOrigem->text());
    }
    if (dadosEmpresa) {
        imp(l.cidadeEmpresa, campo("CIDADE"));
        imp(l.nomeEmpresa, NomeEmpresa(vCodigoEmpresa));
    }
    imp(l.fixo, l.textoFixo);
    imp(l.meioTransporte, (dadosEmpresa ? QStringLiteral("Rodoviário - ") : QString()) + edMeioTransporte->text());
    imp(l.destino, ImprimeDiversos ? QStringLiteral("DIVERSOS") : campo("DESTINO"));
    imp(l.horaLacre, HoraLacre());
    imp(l.numeroLacre, edNumeroLacre->text());
    imp(l.vias, QStringLiteral("%1").arg(edVias->text().toInt(), 2, 10, QLatin1Char('0')));
    const QDate data = l.dataDaNota ? Q_Relatorio->FieldByName(QStringLiteral("DATA_EMISSAO")).AsDateTime().date()
                                    : ui::Now().date();
    imp(l.cidade, CompletaEspacosEsquerda(campo("CIDADE"), 24) + QLatin1Char(','), normal);
    imp(l.dia, text::FormatDateTime(QStringLiteral("dd"), QDateTime(data, QTime())), normal);
    imp(l.mes, NomeMes(data.month()), normal);
    imp(l.ano, text::FormatDateTime(l.anoDoisDigitos ? QStringLiteral("yy") : QStringLiteral("yyyy"), QDateTime(data, QTime())),
        normal);
}

namespace {

bool metodoC()
{
    return ValorConfiguracao(QStringLiteral("calculo_faturamento")).toString().trimmed() == QLatin1String("METODO_C");
}

} // namespace

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitarioCorbanda()
{
    LayoutTotais l;
    l.notas = {38, 25};
    l.serie = {38, 83};
    l.graus = {38, 135};
    l.pontoEmbarque = {41, 34};
    l.remetente = {41, 101};
    l.consignatario = {42, 103};
    l.estabelecimento = {43, 41};
    l.identificacaoEmpresa = {43, 41};
    l.textoEstabelecimento = LayoutTotais::Estabelecimento::OrigemSif;
    l.embarcador = {43, 100};
    l.meioTransporte = {44, 33};
    l.destino = {44, 98};
    l.horaLacre = {45, 48};
    l.numeroLacre = {46, 30};
    l.vias = {47, 99};
    l.cidade = {51, 68};
    l.dia = {51, 114};
    l.mes = {51, 125};
    l.ano = {51, 151};
    imprimeTotais(l);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoCorbanda()
{
    ImprimeTotaisCertificadoSanitarioCorbanda();
}

namespace {

// The Vetumi forms: the certificate and the two guides share the block; the guides of the
// variant other than "METODO_C" add the origin establishment and the city before the date.
void blocoVetumi(auto& l, bool guia, bool variante, int deslocamento)
{
    const int d = deslocamento;
    l.notas = {30 + d, 20};
    l.serie = {30 + d, 80};
    l.graus = {30 + d, 120};
    l.pesoTotal = {32 + d, 20};
    l.quantidadeTotal = {32 + d, 60};
    if (variante) {
        l.pontoEmbarque = {34 + d, 30};
        l.remetente = {34 + d, 95};
        l.embarcador = {36 + d, 95};
    }
    l.consignatario = {35 + d, 95};
    if (guia && variante) {
        l.estabelecimento = {36 + d, 30};
        l.cidade = {43 + d, 40};
    }
    l.fixo = {37 + d, 95};
    l.textoFixo = QStringLiteral("VETUMI");
    l.cidadeEmpresa = {38 + d, 30};
    l.nomeEmpresa = {38 + d, 70};
    l.identificacaoEmpresa = {39 + d, 30};
    l.meioTransporte = {40 + d, 30};
    l.destino = {40 + d, 95};
    l.horaLacre = {41 + d, 30};
    l.numeroLacre = {41 + d, 70};
    l.vias = {41 + d, 120};
    l.dia = {43 + d, 70};
    l.mes = {43 + d, 80};
    l.ano = {43 + d, 110};
}

} // namespace

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitario()
{
    LayoutTotais l;
    blocoVetumi(l, false, !metodoC(), 0);
    imprimeTotais(l);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoVetumi()
{
    LayoutTotais l;
    const bool variante = !metodoC();
    blocoVetumi(l, true, variante, 0);
    if (variante)
        l.textoEstabelecimento = LayoutTotais::Estabelecimento::OrigemSif;
    imprimeTotais(l);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoVetumiCassilandia()
{
    LayoutTotais l;
    const bool variante = !metodoC();
    blocoVetumi(l, true, variante, 3);
    if (variante) {
        l.textoEstabelecimento = LayoutTotais::Estabelecimento::OrigemSif;
        l.anoDoisDigitos = true;
    }
    imprimeTotais(l);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoPracamelo()
{
    LayoutTotais l;
    l.notas = {36, 22};
    l.serie = {36, 80};
    l.graus = {36, 118};
    l.pesoTotal = {38, 22};
    l.quantidadeTotal = {38, 62};
    l.pontoEmbarque = {40, 30};
    l.remetente = {40, 95};
    l.consignatario = {41, 95};
    l.estabelecimento = {42, 30};
    l.textoEstabelecimento = LayoutTotais::Estabelecimento::DigitadoOuOrigem;
    l.embarcador = {42, 95};
    l.fixo = {43, 30};
    l.textoFixo = Q_Relatorio->FieldByName(QStringLiteral("CONSIGNATARIO")).AsString() + QStringLiteral(" - ")
                  + Q_Verifica_Imprime_Dados->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsString();
    l.cidadeEmpresa = {44, 30};
    l.nomeEmpresa = {44, 70};
    l.identificacaoEmpresa = {45, 30};
    l.meioTransporte = {46, 30};
    l.destino = {46, 95};
    l.horaLacre = {47, 30};
    l.numeroLacre = {47, 70};
    l.vias = {47, 120};
    l.cidade = {50, 40};
    l.dia = {50, 70};
    l.mes = {50, 80};
    l.ano = {50, 110};
    l.dataDaNota = true;
    imprimeTotais(l);
}

} // namespace zorva
