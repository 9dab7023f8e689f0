#include "edoc/printing/RotinasCertificado.h"

#include "edoc/printing/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

#include "platform/db/Field.h"
#include "platform/text/Format.h"

namespace zorva {

namespace {

// The product lines of a form, one per row from its first line, then the observations; the
// totals routine of the form prints the closing block below them.
void corpo(TF_Rel_Nota_Avulsa_Certificado_Inspecao& d, int primeiraLinha)
{
    db::Dataset& q = *d.Q_Relatorio;
    d.LinIni = primeiraLinha;
    d.Lin = d.LinIni;
    d.Col = 0;
    d.Total_Peso = 0;
    d.Total_Quantidade = 0;
    d.ChecouDiversos = false;
    q.First();
    d.Consignatario_Ini = q.FieldByName(QStringLiteral("CONSIGNATARIO")).AsString();
    d.Destino_Ini = q.FieldByName(QStringLiteral("DESTINO")).AsString();
    for (; !q.Eof(); q.Next()) {
        d.VerificaDiversos();
        const double quantidade = q.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat();
        const double peso = q.FieldByName(QStringLiteral("PESO")).AsFloat();
        d.RDprint1->ImpF(d.Lin, d.Col + 5, text::FormatFloat(QStringLiteral(",0.00"), quantidade));
        d.RDprint1->ImpF(d.Lin, d.Col + 20, q.FieldByName(QStringLiteral("NATUREZA_VOLUME")).AsString());
        d.RDprint1->ImpF(d.Lin, d.Col + 35, q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
        d.RDprint1->ImpF(d.Lin, d.Col + 100, text::FormatFloat(QStringLiteral(",0.000"), peso));
        d.RDprint1->ImpF(d.Lin, d.Col + 120, q.FieldByName(QStringLiteral("MARCA")).AsString());
        d.Total_Quantidade += quantidade;
        d.Total_Peso += peso;
        ++d.Lin;
    }
    q.First();
    if (!d.Memo1->toPlainText().isEmpty())
        d.RDprint1->ImpF(d.Lin + 1, d.Col + 5, TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(d.Memo1->toPlainText()));
}

// A form: its product lines from the first line, then the closing block of its totals routine.
template <int primeiraLinha, void (TF_Rel_Nota_Avulsa_Certificado_Inspecao::*totais)()>
void formulario(TF_Rel_Nota_Avulsa_Certificado_Inspecao*& dialogo)
{
    corpo(*dialogo, primeiraLinha);
    (dialogo->*totais)();
}

using Dialogo = TF_Rel_Nota_Avulsa_Certificado_Inspecao;

struct Rotina {
    const char* nome;
    TRotinaImpressaoCertificado rotina;
};

// The first product line of each form leaves room for its closing block (Corbanda from line 38,
// Vetumi from 30, Vetumi Cassilândia from 33, Pracamelo from 36).
constexpr Rotina kRotinas[] = {
    {"ex_impressao_certificado_sanitario_corbanda", formulario<20, &Dialogo::ImprimeTotaisCertificadoSanitarioCorbanda>},
    {"ex_impressao_guia_transito_corbanda", formulario<20, &Dialogo::ImprimeTotaisGuiaTransitoCorbanda>},
    {"ex_impressao_certificado_sanitario_vetumi", formulario<16, &Dialogo::ImprimeTotaisCertificadoSanitario>},
    {"ex_impressao_guia_transito_vetumi", formulario<16, &Dialogo::ImprimeTotaisGuiaTransitoVetumi>},
    {"ex_impressao_guia_transito_vetumi_cassilandia", formulario<19, &Dialogo::ImprimeTotaisGuiaTransitoVetumiCassilandia>},
    {"ex_impressao_guia_transito_pracamelo", formulario<20, &Dialogo::ImprimeTotaisGuiaTransitoPracamelo>},
};

} // namespace

TRotinaImpressaoCertificado RotinaImpressaoCertificado(const QString& nome)
{
    for (const Rotina& r : kRotinas)
        if (nome == QLatin1String(r.nome))
            return r.rotina;
    return nullptr;
}

} // namespace zorva
