/*
 * Prints the settings that a homologation check found changed, with their old and new values. The
 * constructor creates the query and lays out the bands, so a print call has only to refill data
 * and texts. The rows come from the check number held by the homologation module at the moment of
 * printing; a check has to run first for there to be rows. Print time finds the logo, title and
 * user items by name, so a name changed in the layout must be changed there too.
 */
#include "U_Rel_DivergenciaHomologacao.h"

#include "U_ValidacaoHomologacaoBoleto.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"

namespace zorva {

TF_Rel_DivergenciaHomologacao* F_Rel_DivergenciaHomologacao = nullptr;

namespace {

using namespace zorva::report;

// Returns the new item so that the caller can adjust it further, as the title does with its font
// size. An empty name is enough for a label that is not looked up later.
LabelItem& rotulo(Band& banda, const QString& nome, double x, double y, double w, const QString& texto, bool negrito = false)
{
    auto& l = banda.add<LabelItem>(nome);
    l.setGeometry(x, y, w, 4.5);
    l.text = texto;
    l.font.size = 8;
    l.font.bold = negrito;
    return l;
}

// The item is named "db" plus the column, so EMPRESA gives dbEMPRESA.
FieldItem& campo(Band& banda, double x, double y, double w, const QString& nome)
{
    auto& f = banda.add<FieldItem>(QStringLiteral("db") + nome);
    f.setGeometry(x, y, w, 4.5);
    f.field = nome;
    f.font.size = 8;
    return f;
}

} // namespace

TF_Rel_DivergenciaHomologacao::TF_Rel_DivergenciaHomologacao(QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Rel_DivergenciaHomologacao")), rptDivergencia(std::make_unique<report::Report>())
{
    // The left joins keep a divergence row even when its title, account or bank is not found; the
    // descriptive columns are then incomplete but the change is still listed. Company 7 is shown
    // as "(07)" followed by its name.
    qryDivergencia = CriaConsultaTela(
        this, QStringLiteral("qryDivergencia"),
        QStringLiteral(
            "select d.campo_alterado, d.valor_antigo, d.valor_novo, d.sequencial_titulo_receber,\n"
            "       d.id_especie_cobranca || ' - ' || e.descricao especie,\n"
            "       '(' || LPAD(t.codigo_empresa, 2, '0') || ') ' || emp.razao_social empresa,\n"
            "       b.codigo_banco || ' - ' || b.nome banco,\n"
            "       cc.codigo_agencia || ' - ' || cc.digito_agencia agencia,\n"
            "       cc.numero_conta || '-' || cc.digito || ' - ' || cc.nome_cedente conta\n"
            "  from ZORVA_FIN.divergencia_homologacao_boleto d\n"
            "  left join ZORVA_FIN.especie_cobranca e on e.codigo_especie = d.id_especie_cobranca\n"
            "  left join ZORVA_FIN.titulo_receber t on t.sequencial_titulo_receber = d.sequencial_titulo_receber\n"
            "  left join ZORVA_FIS.empresa emp on emp.codigo_empresa = t.codigo_empresa\n"
            "  left join ZORVA_FIN.conta_corrente cc on cc.sequencial_conta_corrente = d.sequencial_conta_corrente\n"
            "  left join ZORVA_FIN.banco b on b.codigo_banco = cc.codigo_banco\n"
            " where d.id_verificacao = :id_verificacao\n"
            " order by d.campo_alterado"));
    // Has to follow the creation of the query, which the layout binds as its data source.
    montaRelatorio();
}

// Defined here because the header only forward-declares Report, and unique_ptr needs the complete
// type to delete it.
TF_Rel_DivergenciaHomologacao::~TF_Rel_DivergenciaHomologacao() = default;

void TF_Rel_DivergenciaHomologacao::montaRelatorio()
{
    Report& r = *rptDivergencia;
    r.name = QStringLiteral("rptDivergencia");
    r.dataset = QStringLiteral("qryDivergencia");
    Band& cabecalho = r.titleBand();
    cabecalho.height = 48;
    auto& logo = cabecalho.add<ImageItem>(QStringLiteral("imgLogo"));
    logo.setGeometry(0, 0, 30, 15);
    logo.fit = ImageFit::Proportional;
    auto& titulo = rotulo(cabecalho, QStringLiteral("lblTitulo"), 35, 2, 150, QString(), true);
    titulo.font.size = 12;
    // The two arrays are paired by index. The labels hold accents and are read as UTF-8, while the
    // column names are plain ASCII.
    const char* rotulos[] = {"Empresa:", "Banco:", "Agência:", "Conta Corrente:", "Espécie Cobrança:"};
    const char* campos[] = {"EMPRESA", "BANCO", "AGENCIA", "CONTA", "ESPECIE"};
    // Row i sits at 17 + 5 * i, so the last one (i = 4) is at 37 and ends at 41.5, just above the
    // column headings at 43.
    for (int i = 0; i < 5; ++i) {
        rotulo(cabecalho, QString(), 0, 17 + i * 5, 30, QString::fromUtf8(rotulos[i]), true);
        campo(cabecalho, 32, 17 + i * 5, 150, QString::fromLatin1(campos[i]));
    }
    // These headings use the same x and width as the detail columns below; move both together.
    // They end at 47.5, inside the band height of 48.
    rotulo(cabecalho, QString(), 0, 43, 60, QStringLiteral("Campo Alterado"), true);
    rotulo(cabecalho, QString(), 62, 43, 64, QStringLiteral("Valor Antigo"), true);
    rotulo(cabecalho, QString(), 128, 43, 62, QStringLiteral("Valor Novo"), true);

    Band& detalhe = r.detail();
    detalhe.height = 5;
    // The columns leave a gap of 2 between them: 0 + 60 ends before 62, and 62 + 64 ends at 126,
    // before 128.
    for (const auto& [x, w, nome] : {std::tuple{0.0, 60.0, "CAMPO_ALTERADO"}, std::tuple{62.0, 64.0, "VALOR_ANTIGO"},
                                     std::tuple{128.0, 62.0, "VALOR_NOVO"}}) {
        auto& m = detalhe.add<MemoItem>(QStringLiteral("db") + QLatin1String(nome));
        m.setGeometry(x, 0, w, 4.5);
        m.field = QString::fromLatin1(nome);
        m.font.size = 8;
    }

    Band& rodape = r.pageFooter();
    rodape.height = 6;
    rotulo(rodape, QString(), 0, 1, 14, QStringLiteral("Usuário:"), true);
    // Left empty here because the user name is filled in at print time.
    rotulo(rodape, QStringLiteral("lblUsuario"), 14, 1, 40, QString());
    auto& emissao = rodape.add<SystemItem>(QStringLiteral("sysEmissao"));
    emissao.setGeometry(60, 1, 70, 4.5);
    emissao.value = SystemValue::DateTime;
    emissao.prefix = QStringLiteral("Emissão: ");
    emissao.format = QStringLiteral("dd/mm/yyyy h:nn");
    emissao.font.size = 8;
    auto& pagina = rodape.add<SystemItem>(QStringLiteral("sysPagina"));
    pagina.setGeometry(150, 1, 40, 4.5);
    pagina.align = Align::Right;
    pagina.font.size = 8;
    // The name must equal r.dataset, set at the top of this method.
    r.bind(QStringLiteral("qryDivergencia"), std::make_shared<DatasetSource>(*qryDivergencia));
}

void TF_Rel_DivergenciaHomologacao::Pr_ImprimeDivergenciaHomologacao()
{
    Report& r = *rptDivergencia;
    // The logo is fetched on the first print; later prints reuse the picture already in the item.
    if (!logotipoDefinido_) {
        logotipoDefinido_ = true;
        r.item<ImageItem>(QStringLiteral("imgLogo")).picture = LogotipoEmpresa();
    }
    // The query is closed before its parameter changes, so that Open runs it again for the latest
    // check number.
    qryDivergencia->Close();
    qryDivergencia->ParamByName(QStringLiteral("id_verificacao")).SetValue(VerificacaoHomologacaoAtual());
    qryDivergencia->Open();
    r.item<LabelItem>(QStringLiteral("lblUsuario")).text = UsuarioBanco();
    r.item<LabelItem>(QStringLiteral("lblTitulo")).text = QStringLiteral("Divergências Homologação Boleto");
    MostraRelatorio(r, this);
    // The rows stay open until MostraRelatorio returns, because the report reads them through the
    // bound source.
    qryDivergencia->Close();
}

} // namespace zorva
