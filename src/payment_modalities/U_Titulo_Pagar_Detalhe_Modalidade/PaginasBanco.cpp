// The bank pages: each bank's tab with its modality list, its value and its favoured-party
// panels, and its sub-pages with their controls (the favoured account, the tax panels, the PIX
// groups, the clearing radios, the code edits); Pagfor.cpp and Hsbc.cpp add those two pages' own.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "Apoio.h"
#include "payment_modalities/TabelasModalidade.h"
#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"

#include <QHBoxLayout>
#include <QHash>
#include <QVBoxLayout>

namespace zorva {

using namespace editor_modalidade;

namespace {

bool AbaConta(const QString& aba)
{
    return aba.contains(QStringLiteral("CreditoCC")) || aba.endsWith(QStringLiteral("ContaCorrente"))
        || aba == QStringLiteral("TabSheet_cc") || aba == QStringLiteral("TabSheet1");
}

bool AbaPix(const QString& aba)
{
    return aba.contains(QStringLiteral("pix"), Qt::CaseInsensitive);
}

// The favoured account's edits on the account sub-page of a page ("dbAgFornBB"); Banco do
// Brasil names its bank edit without the suffix.
QString NomeConta(const char* base, const Pagina& pagina)
{
    if (QLatin1String(base) == QLatin1String("dbeCodBancoForn") && pagina.sufixo == QStringLiteral("BB"))
        return QStringLiteral("dbeCodBancoForn");
    return QLatin1String(base) + pagina.sufixo;
}

// The caption a sub-page starts with (the screen configuration changes some of them).
QString LegendaSubpagina(const QString& aba)
{
    static const QHash<QString, QString> fixas = {
        {QStringLiteral("TabSheet_cc"), QStringLiteral("Crédito em Conta Corrente")},
        {QStringLiteral("TabSheet_doc"), QStringLiteral("DOC - Documento de Ordem de Crédito")},
        {QStringLiteral("TabSheet_terceiro"), QStringLiteral("Título de Terceiro")},
        {QStringLiteral("TabSheet_ChequeOp"), QStringLiteral("Cheque OP")},
        {QStringLiteral("TabDDA"), QStringLiteral("Rastreamento de Títulos (DDA)")},
        {QStringLiteral("TabSheet1"), QStringLiteral("Crédito em Conta Corrente")},
        {QStringLiteral("TabSheet2"), QStringLiteral("Liquidação de Títulos em Carteira de Cobrança no HSBC")},
        {QStringLiteral("tabSafraContaCorrente"), QStringLiteral("DOC / TED / Crédito em Conta")},
        {QStringLiteral("tabSafraTitulo"), QStringLiteral("Liquidação de cobrança")},
        {QStringLiteral("tabSofisaPIX"), QStringLiteral("PIX")},
    };
    if (fixas.contains(aba))
        return fixas.value(aba);
    if (aba.contains(QStringLiteral("ComCodigoBarras")))
        return QStringLiteral("Contas e Tributos com Código de Barras");
    if (aba.contains(QStringLiteral("pix"), Qt::CaseInsensitive))
        return QStringLiteral("Pix");
    if (aba.contains(QStringLiteral("Tributo")))
        return QStringLiteral("Tributos e Impostos SEM código de barras");
    if (aba.contains(QStringLiteral("Ipva")))
        return QStringLiteral("IPVA / Licenciamento / DPVAT");
    if (aba.contains(QStringLiteral("DupBancaria")) || aba.endsWith(QStringLiteral("TT")))
        return QStringLiteral("Liquidação de Títulos em Carteira de Cobrança");
    return QStringLiteral("Crédito em Conta Corrente");
}

// The PIX key kinds, account types and payment purposes of the PIX pages.
const QStringList kTiposChavePix = {QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                                    QStringLiteral("Chave Aleatória"), QStringLiteral("Dados Bancários")};
const QStringList kCodigosChavePix = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                                      QStringLiteral("05")};
const QStringList kTiposContaPix = {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Pagamento"),
                                    QStringLiteral("Conta Poupança")};
const QStringList kCodigosContaPix = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
const QStringList kFinalidadesPixItau = {
    QStringLiteral("Dividendos"), QStringLiteral("Debêntures "), QStringLiteral("Fornecedores"), QStringLiteral("Tributos"),
    QStringLiteral("Salários"), QStringLiteral("Fundos De Investimentos"), QStringLiteral("Sinistros De Seguros"),
    QStringLiteral("Despesas Viajante Em Trânsito"), QStringLiteral("Representantes Autorizados"),
    QStringLiteral("Benefícios"), QStringLiteral("Diversos")};
const QStringList kCodigosFinalidadePixItau = {QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                                               QStringLiteral("22"), QStringLiteral("30"), QStringLiteral("40"),
                                               QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("80"),
                                               QStringLiteral("90"), QStringLiteral("98")};
const QStringList kFinalidadesPix = {QStringLiteral("Crédito em Conta"),
                                     QStringLiteral("Pagamento de Aluguel/Condomínio"),
                                     QStringLiteral("Pagamento de Duplicata/Títulos"),
                                     QStringLiteral("Pagamento de Dividendos"),
                                     QStringLiteral("Pagamento de Mensalidade Escolar"),
                                     QStringLiteral("Pagamento de Salários"),
                                     QStringLiteral("Pagamento a Fornecedores"),
                                     QStringLiteral("Operações de Câmbios/Fundos/Bolsa de Valores"),
                                     QStringLiteral("Repasse de Arrecadação/Pagamento de Tributos"),
                                     QStringLiteral("Transferência Internacional em Real"),
                                     QStringLiteral("DOC para Poupança"),
                                     QStringLiteral("DOC para Depósito Judicial"),
                                     QStringLiteral("Outros"),
                                     QStringLiteral("Pagamento de bolsa auxílio"),
                                     QStringLiteral("Remuneração à cooperado"),
                                     QStringLiteral("Pagamento de honorários"),
                                     QStringLiteral("Pagamento de prebenda (Remuneração a padres e sacerdotes)")};
const QStringList kCodigosFinalidadePix = {
    QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
    QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10"),
    QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("16"), QStringLiteral("17"),
    QStringLiteral("18"), QStringLiteral("19")};
// The service types of the boleto sub-pages of Bradesco and Itaú, and their codes.
const QStringList kServicosDuplicata = {QStringLiteral("Pagamento a Fornecedores"), QStringLiteral("Pagamentos Diversos"),
                                        QStringLiteral("Pagamento de Contas e Tributos")};
const QStringList kCodigosServicoDuplicata = {QStringLiteral("20"), QStringLiteral("98"), QStringLiteral("22")};
// The service-type groups (FINALIDADE_DOC) of the credit and boleto sub-pages and the clearing
// group of Unibanco (CODIGO_COMPENSACAO): the codes each item stores, in item order.
struct GrupoServico {
    const char* aba;
    const char* painel; // a panel of its own around the group, or null
    const char* nome;
    const char* titulo;
    const char* campo;
    QStringList legendas;
    QStringList codigos;
    int colunas;
};

const GrupoServico kGruposServico[] = {
    {"TabCreditoCCBB", "pnlTipoServPagBB", "rgTipoServicoBB", "Tipo de Serviço", "FINALIDADE_DOC",
     {QStringLiteral("Pagamento a Fornecedores"), QStringLiteral("Pagamento de Salários"),
      QStringLiteral("Pagamento de Sinistros Segurados"), QStringLiteral("Despesas Viajante em Trânsito"),
      QStringLiteral("Pagamento Autorizado"), QStringLiteral("Pagamento a Credenciados"),
      QStringLiteral("Pagamento a Representantes"), QStringLiteral("Pagamento de Benefícios"),
      QStringLiteral("Pagamentos Diversos"), QStringLiteral("Pagamento de Contas e Tributos")},
     {QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("70"),
      QStringLiteral("75"), QStringLiteral("80"), QStringLiteral("90"), QStringLiteral("98"), QStringLiteral("22")},
     2},
    {"TabDupBancariaBB", nullptr, "rgTipoServicoDupBB", "Tipo de Serviço", "FINALIDADE_DOC",
     {QStringLiteral("Consulta de Títulos"), QStringLiteral("Pagamento de Contas e Tributos"),
      QStringLiteral("Pagamento de Benefícios"), QStringLiteral("Pagamentos Diversos")},
     {QStringLiteral("14"), QStringLiteral("22"), QStringLiteral("90"), QStringLiteral("98")},
     4},
    {"TabCreditoCCBradesco", nullptr, "rgTipoServicoBradesco", "Tipo de Serviço", "FINALIDADE_DOC", kFinalidadesPix,
     kCodigosFinalidadePix, 3},
    {"TabDupBancariaBradesco", nullptr, "rgTipoServicoDupBradesco", "Tipo de Serviço", "FINALIDADE_DOC",
     kServicosDuplicata, kCodigosServicoDuplicata, 3},
    {"TabCreditoCCItau", nullptr, "rgTipoServicoItau", "Tipo de Serviço", "FINALIDADE_DOC", kFinalidadesPixItau,
     kCodigosFinalidadePixItau, 3},
    {"TabDupBancariaItau", nullptr, "rgTipoServicoDupItau", "Tipo de Serviço", "FINALIDADE_DOC",
     kServicosDuplicata, kCodigosServicoDuplicata, 3},
    {"TabCreditoCCUnb", nullptr, "rgTipoServicoUnb", "Tipo de Serviço", "FINALIDADE_DOC",
     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("7"),
      QStringLiteral("8")},
     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("7"),
      QStringLiteral("8")},
     6},
    {"TabCreditoCCUnb", nullptr, "rgCamaraCompensacaoUnb", "Câmara de Compensação", "CODIGO_COMPENSACAO",
     {QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("TED Especial")},
     {QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8")},
     3},
};

const QStringList kCodigosBanrisul = {QStringLiteral("700"), QStringLiteral("018"), QStringLiteral("009")};
const QStringList kCodigosSafra = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

} // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::criaPaginas()
{
    for (const Pagina& pagina : Paginas())
        criaPagina(pagina);
}

QWidget* TF_Titulo_Pagar_Detalhe_Modalidade::painelCampo(QWidget* pai, const QString& nome, const QString& rotulo,
                                                         const QString& campo)
{
    auto* painel = new ui::TPanel(pai, nome);
    auto* linha = new QHBoxLayout(painel);
    // A one-field row keeps thin margins: a tax sub-page stacks a dozen of them.
    linha->setContentsMargins(4, 1, 4, 1);
    linha->addWidget(new ui::TLabel(painel, {}, rotulo));
    linha->addWidget(CampoDados(painel, {}, contexto_.DS_Titulo_Modalidade, campo));
    pai->layout()->addWidget(painel);
    return painel;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaPagina(const Pagina& definicao)
{
    auto* aba = new ui::TTabSheet(PageControl1, definicao.nome, definicao.legenda);
    auto* coluna = new QVBoxLayout(aba);
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;

    QWidget* lista = nullptr;
    if (definicao.pesquisa) {
        auto* codigos = CriaConsultaTela(this, QStringLiteral("Q_Modalidade") + definicao.sufixo,
                                         QStringLiteral("SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE"
                                                        "  FROM ZORVA_FIN.V_DESCRICAO_MODALIDADE_PAGTO"
                                                        " WHERE CODIGO_BANCO = :CODIGO_BANCO"
                                                        " ORDER BY MODALIDADE_PAGAMENTO"));
        codigos->ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(definicao.banco);
        auto* fonteCodigos = new db::DataSource(this);
        fonteCodigos->SetDataSet(codigos);
        auto* pesquisa = ControleDados<ui::TDBLookupComboBox>(aba, definicao.lista, fonte,
                                                             QStringLiteral("MODALIDADE_PAGAMENTO"));
        pesquisa->setListSource(fonteCodigos);
        pesquisa->setKeyField(QStringLiteral("MODALIDADE_PAGAMENTO"));
        pesquisa->setListField(QStringLiteral("DESCRICAO_MODALIDADE"));
        const QString nome = definicao.lista;
        pesquisa->OnChange = [this, nome](QObject*) { ModalidadeEscolhida(nome); };
        lista = pesquisa;
    } else {
        const bool soMouse = definicao.lista == QStringLiteral("DBComboBox1") || definicao.lista == QStringLiteral("DBComboBox2");
        auto* combo = new ui::TDBComboBox(aba, definicao.lista, soMouse ? ui::csDropDown : ui::csDropDownList);
        combo->setDataSource(fonte);
        combo->setDataField(QStringLiteral("DESCRICAO_MODALIDADE"));
        combo->setItems(LegendasModalidade(definicao.lista));
        combo->setMouseOnly(soMouse);
        const QString nome = definicao.lista;
        combo->OnChange = [this, nome](QObject*) { ModalidadeEscolhida(nome); };
        lista = combo;
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Forma de Lançamento")));
    topo->addWidget(lista, 1);
    topo->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Valor")));
    auto* valor = CampoDados(aba, definicao.valor, fonte, QStringLiteral("VALOR"));
    topo->addWidget(valor);
    coluna->addLayout(topo);

    if (!definicao.fav.isEmpty()) {
        auto* fav = new ui::TPanel(aba, definicao.fav);
        auto* linha = new QHBoxLayout(fav);
        linha->addWidget(new ui::TLabel(fav, {}, QStringLiteral("Favorecido")));
        auto* nome = CampoDados(fav, QStringLiteral("dbRazaoFav") + definicao.sufixo, fonte,
                                QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
        if (definicao.banco == 41 || definicao.banco == 422 || definicao.banco == 637)
            nome->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit);
        linha->addWidget(nome);
        coluna->addWidget(fav);
        QWidget* paiDoc = fav;
        if (!definicao.doc.isEmpty()) {
            paiDoc = new ui::TPanel(aba, definicao.doc);
            paiDoc->setLayout(new QHBoxLayout);
            coluna->addWidget(paiDoc);
        }
        auto* tipo = ControleDados<ui::TDBRadioGroup>(paiDoc, QStringLiteral("rgTipoPessoa") + definicao.sufixo, fonte,
                                                     QStringLiteral("TIPO_PESSOA_FAVORECIDO"));
        tipo->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
        tipo->setValues({QStringLiteral("F"), QStringLiteral("J")});
        paiDoc->layout()->addWidget(tipo);
        paiDoc->layout()->addWidget(new ui::TLabel(paiDoc, {}, QStringLiteral("CPF/CNPJ")));
        paiDoc->layout()->addWidget(CampoDados(paiDoc, QStringLiteral("dbCnpjCpfFav") + definicao.sufixo, fonte,
                                               QStringLiteral("CNPJ_CPF_FAVORECIDO")));
    }
    if (definicao.chave == QStringLiteral("33")) {
        auto* observacao = new ui::TPanel(aba, QStringLiteral("pnlObservacao"),
                                          QStringLiteral("Observação Pagamento Eletrônico"));
        coluna->addWidget(observacao);
    }

    auto* subpaginas = new ui::TPageControl(aba, definicao.subpaginas);
    coluna->addWidget(subpaginas, 1);
    for (const QString& nome : definicao.abas) {
        auto* sub = new ui::TTabSheet(subpaginas, nome, LegendaSubpagina(nome));
        sub->setLayout(new QVBoxLayout);
        criaSubpagina(definicao, sub);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaSubpagina(const Pagina& definicao, ui::TTabSheet* aba)
{
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    const QString nome = aba->objectName();
    const QString& s = definicao.sufixo;
    if (definicao.chave == QStringLiteral("237-PAGFOR"))
        criaDetalhesPagfor(aba);
    if (definicao.chave == QStringLiteral("399") && nome == QStringLiteral("TabSheet1")) {
        criaDetalhesHsbc(aba);
        return;
    }
    if (AbaConta(nome) && !controle(NomeConta("dbAgForn", definicao))) {
        // The bank on one line, its agency and account on the next, so that every caption shows.
        auto* linha = new ui::TPanel(aba, QStringLiteral("pnlContaFornecedor") + s);
        auto* linhas = new QVBoxLayout(linha);
        auto* campos = new QHBoxLayout;
        linhas->addLayout(campos);
        const auto campo = [&](const char* base, const char* coluna, const char* rotulo) {
            const QString rotuloNome = QLatin1String(base).startsWith(QLatin1String("dbe"))
                                           ? QString()
                                           : QStringLiteral("lbl") + QString::fromLatin1(base + 2) + s;
            campos->addWidget(new ui::TLabel(linha, rotuloNome, QString::fromUtf8(rotulo)));
            campos->addWidget(CampoDados(linha, NomeConta(base, definicao), fonte, QLatin1String(coluna)));
        };
        campo("dbeCodBancoForn", "CODIGO_BANCO_FORNECEDOR", "Banco");
        auto* pesquisaBanco = BotaoPesquisa(linha, QStringLiteral("psqBanco") + s + u'1');
        campos->addWidget(pesquisaBanco);
        if (auto* cadastro = criaBancoConta(s, linha->findChild<ui::TDBEdit*>(NomeConta("dbeCodBancoForn", definicao)),
                                            pesquisaBanco))
            campos->addWidget(cadastro);
        campos->addWidget(TextoDados(linha, {}, fonte, QStringLiteral("BANCO_CREDITO")), 1);
        campos = new QHBoxLayout;
        linhas->addLayout(campos);
        campo("dbAgForn", "CODIGO_AGENCIA_FORNECEDOR", "Agência");
        campo("dbDigAgForn", "DIGITO_AGENCIA_FORNECEDOR", "Dígito");
        campo("dbCcForn", "CONTA_CORRENTE_FORNECEDOR", "Conta");
        campo("dbDigCcForn", "DIGITO_CONTA_FORNECEDOR", "Dígito");
        campos->addStretch(1);
        aba->layout()->addWidget(linha);
    }
    if (nome == QStringLiteral("TabCreditoCCSantander"))
        for (const char* painel : {"pnlTipoServicoSantander", "pnlTipoContaSantander", "pnlCamaraCompensacaoSantander"})
            aba->layout()->addWidget(new ui::TPanel(aba, QLatin1String(painel)));
    if (nome == QStringLiteral("TabDupBancariaItau"))
        aba->layout()->addWidget(new ui::TPanel(aba, QStringLiteral("pnlPagadorItau"), QStringLiteral("Pagador")));
    if (nome == QStringLiteral("TabCreditoCCCtb")) {
        QWidget* filial =
            painelCampo(aba, QStringLiteral("pnlFilialCCCtb"), QStringLiteral("Filial"), QStringLiteral("CODIGO_FILIAL"));
        filial->findChild<ui::TDBEdit*>()->setObjectName(QStringLiteral("dbeFilialCitiBank"));
        filial->layout()->addWidget(BotaoPesquisa(filial, QStringLiteral("psqFilialCitiBank")));
        filial->layout()->addWidget(new ui::TLabel(filial, QStringLiteral("lblFilialCitiBank"), QString()));
    }
    if (nome == QStringLiteral("TabDupBancariaBB") || nome == QStringLiteral("TabDupBancariaReal")
        || nome == QStringLiteral("TbSContasTributosComCodigoBarrasSicoob")) {
        const QString marca = nome.endsWith(QStringLiteral("BB")) ? QStringLiteral("ckPagFGTSBB")
                              : nome.endsWith(QStringLiteral("Real")) ? QStringLiteral("ckPagFGTSReal")
                                                                       : QStringLiteral("CkBPgtoFGTSSicoob");
        auto* fgts = MarcaDados(aba, marca, QStringLiteral("Pagamento de FGTS"), fonte, QStringLiteral("PAGAMENTO_FGTS"));
        fgts->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::ckPagFGTSClick);
        aba->layout()->addWidget(fgts);
    }
    if (nome == QStringLiteral("tabBanrisulContaCorrente") || nome == QStringLiteral("tabSafraContaCorrente")
        || nome == QStringLiteral("tabSofisaContaCorrente") || nome == QStringLiteral("TbSCreditoCCSicoob")) {
        const bool safra = nome.startsWith(QStringLiteral("tabSafra"));
        const QString radio = nome.startsWith(QStringLiteral("tabBanrisul")) ? QStringLiteral("rgpBanrisulCamaraCompensacao")
                              : safra                                        ? QStringLiteral("rgpSafraCamaraCompensacao")
                              : nome.startsWith(QStringLiteral("tabSofisa")) ? QStringLiteral("rgpSofisaCamaraCompensacao")
                                                                             : QStringLiteral("cxDBRadioGroup28");
        QWidget* pai = aba;
        if (safra) {
            pai = new ui::TPanel(aba, QStringLiteral("pnlSafraCamaraCompensacao"));
            pai->setLayout(new QVBoxLayout);
            aba->layout()->addWidget(pai);
        }
        auto* camara = ControleDados<ui::TDBRadioGroup>(pai, radio, fonte, QStringLiteral("CODIGO_COMPENSACAO"));
        camara->setItems(safra ? QStringList{QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("CC")}
                               : QStringList{QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("PIX")});
        camara->setValues(safra ? kCodigosSafra : kCodigosBanrisul);
        pai->layout()->addWidget(camara);
        if (nome == QStringLiteral("tabBanrisulContaCorrente") || safra)
            camara->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick);
        if (nome == QStringLiteral("tabBanrisulContaCorrente")) {
            auto* pix = new ui::TPanel(aba, QStringLiteral("pnlBanrisulPix"));
            auto* campos = new QHBoxLayout(pix);
            auto* tipo = this->radio(pix, QStringLiteral("ckb_Banrisul_tipo_chave_pix"), QStringLiteral("TIPO_CHAVE"),
                                     kTiposChavePix, kCodigosChavePix);
            tipo->setTitle(QStringLiteral("Tipo de Chave"));
            this->radio(pix, QStringLiteral("ckb_Banrisul_tipo_conta_pix"), QStringLiteral("TIPO_CONTA"), kTiposContaPix,
                        kCodigosContaPix)
                ->setTitle(QStringLiteral("Tipo de Conta"));
            campos->addWidget(new ui::TLabel(pix, {}, QStringLiteral("Chave Pix")));
            campos->addWidget(CampoDados(pix, QStringLiteral("edt_Banrisul_chave_pix"), fonte, QStringLiteral("CHAVE_PIX")));
            aba->layout()->addWidget(pix);
            ligaPix(tipo);
        }
    }
    if (nome == AbaTributo(definicao))
        criaPaineisTributo(definicao, aba);
    if (AbaPix(nome)) {
        const bool itau = s == QStringLiteral("Itau");
        const bool sofisa = s == QStringLiteral("Sofisa");
        const QString tipo = itau ? QStringLiteral("cxTipoChave") : sofisa ? QStringLiteral("ckb_Sofisa_tipo_chave_pix")
                                                                          : QStringLiteral("cxDBRG_tipo_chave_pix");
        const QString chave = itau ? QStringLiteral("memoChave") : sofisa ? QStringLiteral("edt_Sofisa_chave_pix")
                                                                         : QStringLiteral("DBM_chave_pix");
        const QString qrcode = itau ? QStringLiteral("memoQRCode") : sofisa ? QStringLiteral("edt_sofisa_pix_qrcode")
                                                                           : QStringLiteral("DBM_pix_qrcode");
        const QString conta = itau ? QStringLiteral("rgTipoConta") : sofisa ? QStringLiteral("cxDBRadioGroup34")
                                                                           : QStringLiteral("cxDBRG_tipo_conta");
        auto* tipoChave = radio(aba, tipo, QStringLiteral("TIPO_CHAVE"), kTiposChavePix.mid(0, 4), kCodigosChavePix.mid(0, 4));
        tipoChave->setTitle(QStringLiteral("Tipo de Chave"));
        aba->layout()->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Chave Pix")));
        aba->layout()->addWidget(ControleDados<ui::TDBMemo>(aba, chave, fonte, QStringLiteral("CHAVE_PIX")));
        aba->layout()->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Pix QR-CODE")));
        aba->layout()->addWidget(ControleDados<ui::TDBMemo>(aba, qrcode, fonte, QStringLiteral("PIX_QRCODE")));
        ligaPix(tipoChave);
        radio(aba, conta, QStringLiteral("TIPO_CONTA"), kTiposContaPix, kCodigosContaPix)->setTitle(QStringLiteral("Tipo de Conta"));
        auto* finalidade = itau ? radio(aba, QStringLiteral("cxDBRG_itau_pix"), QStringLiteral("FINALIDADE_DOC"),
                                        kFinalidadesPixItau, kCodigosFinalidadePixItau)
                                : radio(aba, sofisa ? QStringLiteral("ckb_sofisa_tipo_do_pagamento")
                                                    : QStringLiteral("cxDBRG_tipo_do_pagamento"),
                                        QStringLiteral("FINALIDADE_DOC"), kFinalidadesPix, kCodigosFinalidadePix);
        finalidade->setTitle(QStringLiteral("Tipo de serviço"));
    }
    for (const GrupoServico& g : kGruposServico) {
        if (nome != QLatin1String(g.aba))
            continue;
        QWidget* pai = aba;
        if (g.painel) {
            pai = new ui::TPanel(aba, QLatin1String(g.painel));
            pai->setLayout(new QVBoxLayout);
            pai->layout()->setContentsMargins(0, 0, 0, 0);
            aba->layout()->addWidget(pai);
        }
        auto* grupo = radio(pai, QLatin1String(g.nome), QLatin1String(g.campo), g.legendas, g.codigos);
        grupo->setTitle(QString::fromUtf8(g.titulo));
        grupo->setColumns(g.colunas);
    }
    if (criaArrecadacao(aba))
        return;
    if (criaBoleto(aba))
        return;
    const bool boleto = nome.contains(QStringLiteral("Dup")) || nome.contains(QStringLiteral("ComCodigoBarras"))
                        || nome.endsWith(QStringLiteral("TT")) || nome == QStringLiteral("tabSafraTitulo")
                        || nome == QStringLiteral("TabSheet_terceiro") || nome == QStringLiteral("TabSheet2");
    if (boleto)
        aba->layout()->addWidget(
            CampoDados(aba, QStringLiteral("edtCodBar") + s + nome, fonte, QStringLiteral("CODIGO_BARRA_BOLETO")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaPaineisTributo(const Pagina& definicao, QWidget* aba)
{
    const QString& s = definicao.sufixo;
    if (!definicao.tributos) {
        // The pages whose tax sub-page is configured by their own routine.
        const QString rotulo = s == QStringLiteral("Sicoob") ? QStringLiteral("LblExercicioSicoob")
                                                             : QStringLiteral("LblExercicio") + s;
        const QString edit = s == QStringLiteral("Sicoob") ? QStringLiteral("DBEditExercicioSicoob")
                                                           : QStringLiteral("edtExercicio") + s;
        auto* painel = new ui::TPanel(aba, QStringLiteral("pnlDataExercicio") + s);
        auto* linha = new QHBoxLayout(painel);
        linha->addWidget(new ui::TLabel(painel, rotulo, QStringLiteral("Exercício")));
        linha->addWidget(CampoDados(painel, edit, contexto_.DS_Titulo_Modalidade, QStringLiteral("EXERCICIO")));
        aba->layout()->addWidget(painel);
        return;
    }
    for (const PainelTributo& p : kPaineisTributo) {
        QWidget* painel = painelCampo(aba, QLatin1String(p.painel) + s, QString::fromUtf8(p.rotulo), QLatin1String(p.coluna));
        if (QLatin1String(p.curto) == QLatin1String("Código"))
            criaCodigoPagamento(painel, s);
        if (QLatin1String(p.curto) == QLatin1String("Data"))
            if (auto* rotulo = painel->findChild<ui::TLabel*>())
                rotulo->setObjectName(QStringLiteral("lblExercicio") + s);
    }
    if (s == QStringLiteral("Unb")) {
        // The GPS code picked from the GPS list shows in an edit of its own beside its look-up.
        QWidget* gps = painelCampo(aba, QStringLiteral("pnlCodPagGPSUnb"), QStringLiteral("Código Pagamento"),
                                   QStringLiteral("CODIGO_RECEITA_TRIBUTO"));
        gps->findChild<ui::TDBEdit*>()->setObjectName(QStringLiteral("dbeCodReceitaUnb"));
        gps->layout()->addWidget(BotaoPesquisa(gps, QStringLiteral("psqCodPagGPSUnb")));
        painelCampo(aba, QStringLiteral("pnlTipoDocumentoTribUnb"), QStringLiteral("Tipo Documento"),
                    QStringLiteral("TIPO_DOCUMENTO"));
    }
    if (s == QStringLiteral("Santander") || s == QStringLiteral("Real") || s == QStringLiteral("Unb")) {
        const QString sufixo = s == QStringLiteral("Real") ? QString() : s;
        aba->layout()->addWidget(new ui::TLabel(aba, QStringLiteral("lblReferenciaTributo") + sufixo,
                                                QStringLiteral("Referência")));
        aba->layout()->addWidget(CampoDados(aba, QStringLiteral("dbeReferenciaTributo") + sufixo,
                                            contexto_.DS_Titulo_Modalidade, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")));
    }
}

} // namespace zorva
