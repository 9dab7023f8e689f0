// The laser button's print loop (each title numbered, filled and previewed or printed, nothing
// stored) and the printing of a title through the CobreBemX component for the accounts flagged
// for it.
#include "U_EdocImpressaoBoleto.h"

#include "boleto/PastaTela.h"

#include "boleto/CobreBemX.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace zorva {

namespace {

QString campo(const db::Dataset& q, const char* nome)
{
    const db::Field* f = q.FindField(QLatin1String(nome));
    return f ? f->AsString() : QString();
}

double valor(const db::Dataset& q, const char* nome)
{
    const db::Field* f = q.FindField(QLatin1String(nome));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

void erroAbort(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
    throw ui::Abort();
}

QString dataTexto(const QDate& data)
{
    return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), data);
}

} // namespace

QString TF_eDocImpressaoBoleto::HTMLBoletoCobreBemX(const QVariant& banco)
{
    return db::Query::scalar(BaseDados(), QStringLiteral("SELECT HTML_BOLETO_COBREBEMX FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :banco"),
                             {{QStringLiteral("banco"), banco}})
        .toString();
}

TContaCobreBemX TF_eDocImpressaoBoleto::ConfiguraContaCobreBemX()
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    if (Q_ParametrosFinanceiro->FieldByName(QStringLiteral("CAMINHO_IMAGENS_COBREBEMX")).IsNull())
        erroAbort(QStringLiteral("É necessário informar o caminho das imagens nos Parâmetros Financeiro! "));
    reabreAgencia();
    const db::Dataset& agencia = *Q_AgenciaBoleto;
    TContaCobreBemX conta;
    conta.CodigoAgencia = campo(agencia, "CODIGO_AGENCIA_DEFAULT");
    if (!campo(agencia, "DIGITO_AGENCIA_DEFAULT").trimmed().isEmpty())
        conta.CodigoAgencia += QLatin1Char('-') + campo(agencia, "DIGITO_AGENCIA_DEFAULT");
    conta.NumeroContaCorrente = campo(t, "CONTA_CORRENTE_DEFAULT") + QLatin1Char('-') + campo(t, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.CodigoCedente = campo(t, "CODIGO_CEDENTE_FORMATADO").trimmed();
    conta.InicioNossoNumero = QStringLiteral("1");
    conta.FimNossoNumero = QStringLiteral("4");
    conta.ProximoNossoNumero = QStringLiteral("2");
    conta.SmtpServidor = QStringLiteral("localhost");
    conta.SmtpPorta = 25;
    conta.SmtpUsuario = ValorConfiguracao(QStringLiteral("cobrebemx_smtp_usuario")).toString();
    conta.SmtpSenha = ValorConfiguracao(QStringLiteral("cobrebemx_smtp_senha")).toString();
    conta.URLImagensCodigoBarras = ValorConfiguracao(QStringLiteral("cobrebemx_url_imagens")).toString();
    conta.URLLogotipo = ValorConfiguracao(QStringLiteral("cobrebemx_url_logotipo")).toString();
    conta.Assunto = QStringLiteral("Boleto de Cobrança");
    const auto empresa = db::Query::scalar(BaseDados(), QStringLiteral("SELECT EMAIL_FINANCEIRO || '|' || RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA "
                                                                       "WHERE CODIGO_EMPRESA = :e"),
                                           {{QStringLiteral("e"), t.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}})
                             .toString();
    conta.EmailFromEndereco = empresa.section(QLatin1Char('|'), 0, 0);
    conta.EmailFromNome = empresa.section(QLatin1Char('|'), 1);
    conta.FormaEnvio = 0;
    QString pasta = Q_ParametrosFinanceiro->FieldByName(QStringLiteral("CAMINHO_IMAGENS_COBREBEMX")).AsString();
    if (!pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('\\');
    conta.CaminhoImagensCodigoBarras = pasta;
    conta.ArquivoLogotipo = pasta + QStringLiteral("BannerCBX.gif");
    conta.MargemSuperior = 3;
    return conta;
}

TDocumentoCobreBemX TF_eDocImpressaoBoleto::PreencheDocumentoCobreBemX(const TCobreBemX& componente)
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    TDocumentoCobreBemX d;
    const QString html = HTMLBoletoCobreBemX(t.FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
    if (!html.isEmpty()) {
        d.LayoutBoleto = QStringLiteral("PadraoReciboPersonalizado");
        d.HTMLReciboPersonalizado = html;
    } else {
        d.LayoutBoleto = QStringLiteral("CarnetReciboTopo");
    }
    d.NumeroDocumento = NomeArquivoValido(campo(t, "NUMERO_TITULO"));
    d.NomeSacado = campo(t, "NOME_CLIENTE");
    if (campo(t, "TIPO_INSCRICAO") != QLatin1String("F"))
        d.CNPJSacado = campo(t, "CNPJ_CLIENTE");
    else
        d.CPFSacado = campo(t, "CNPJ_CLIENTE");
    d.EnderecoSacado = campo(t, "ENDERECO");
    d.BairroSacado = campo(t, "BAIRRO");
    d.CidadeSacado = campo(t, "CIDADE");
    d.EstadoSacado = campo(t, "UF");
    d.CepSacado = campo(t, "CEP");
    const QDate hoje = DataHoraServidor().date();
    d.DataDocumento = dataTexto(hoje);
    d.DataProcessamento = dataTexto(hoje);
    if (!t.FieldByName(QStringLiteral("DATA_VENCIMENTO")).IsNull())
        d.DataVencimento = dataTexto(t.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime().date());
    d.ValorDocumento = valor(t, "VALOR");
    if (Calculo_Mora == QLatin1String("METODO_C"))
        d.PercentualJurosDiaAtraso = valor(t, "MORA_DIARIA");
    else
        d.ValorJurosDiaAtraso = valor(t, "MORA_DIARIA");
    if (Calculo_Multa == QLatin1String("METODO_A"))
        d.PercentualMultaAtraso = valor(t, "MULTA");
    else
        d.valorMultaAtraso = valor(t, "MULTA");
    d.ValorDesconto = valor(*Q_Parametros, "DESCONTO_ABATIMENTO_BOLETO") == 1 ? valor(t, "DESCONTO_ABATIMENTO") : 0.0;
    d.ValorOutrosAcrescimos = 0;
    Q_Observacao_Banco->Close();
    Q_Observacao_Banco->ParamByName(QStringLiteral("BANCO"))
        .SetValue(t.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).IsNull() ? t.FieldByName(QStringLiteral("CODIGO_BANCO")).Value()
                                                                                 : t.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).Value());
    Q_Observacao_Banco->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetValue(t.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    Q_Observacao_Banco->Open();
    if (!Q_Observacao_Banco->IsEmpty() && !Q_Observacao_Banco->FieldByName(QStringLiteral("OBSERVACAO_BOLETO")).IsNull())
        d.InstrucoesCaixa = SubstituiVariaveisObservacao(Q_Observacao_Banco->FieldByName(QStringLiteral("OBSERVACAO_BOLETO")).AsString(),
                                                         int(valor(*Q_Observacao_Banco, "GERAR_OBS_PADRAO_VARIAVEIS")), 0);
    Q_Observacao_Banco->Close();
    d.EmailSacadoNome = d.NomeSacado;
    d.NossoNumero = NumeroBoletoTitulo;
    if (!d.NossoNumero.isEmpty() && d.NossoNumero.size() < componente.MascaraNossoNumero() + 1)
        d.CalculaDacNossoNumero = true;
    if (d.NossoNumero.isEmpty() || SomenteNumeros(d.NossoNumero).toLongLong() == 0)
        erroAbort(QStringLiteral("Nosso Número em branco ou Inválido (") + NumeroBoletoTitulo + QStringLiteral(")"));
    return d;
}

void TF_eDocImpressaoBoleto::ImprimeBoletoCobreBemX()
{
    CobreBemX = ServicoTela<TCobreBemX>::Cria(this);
    const TContaCobreBemX conta = ConfiguraContaCobreBemX();
    const TDocumentoCobreBemX documento = PreencheDocumentoCobreBemX(*CobreBemX);
    CobreBemX->ImprimeBoletosSemPreview(conta, {documento});
}

// A CobreBemX account prints its title through the component and ends the run; bank 104's
// component takes the nosso número without its first character. The title keeps its number.
void TF_eDocImpressaoBoleto::DesviaCobreBemX(db::TransactionGuard& numeracao)
{
    if (Q_Impressao_Boleto_Laser->FieldByName(QStringLiteral("UTILIZA_COBREBEMX")).AsInteger() != 1)
        return;
    if (Q_Impressao_Boleto_Laser->FieldByName(QStringLiteral("CODIGO_BANCO")).AsInteger() == 104)
        NumeroBoletoTitulo = NumeroBoletoTitulo.mid(1);
    ImprimeBoletoCobreBemX();
    numeracao.commit();
    throw ui::Abort();
}

void TF_eDocImpressaoBoleto::B_ImpressaoLaserClick(QObject*)
{
    AbreTitulos(QStringLiteral("A"), 0, DataHoraServidor().date(), true);
    db::Dataset& t = *Q_Impressao_Boleto_Laser;
    if (t.IsEmpty())
        erroAbort(QStringLiteral("Não há boletos a serem impressos!"));
    if (t.FieldByName(QStringLiteral("CODIGO_BANCO")).IsNull())
        erroAbort(QStringLiteral("O título referente a nota ") + campo(t, "NOTA_SAIDA") + QStringLiteral(" não esta relacionado a nenhum banco!"));
    if (t.FieldByName(QStringLiteral("CONTA_CORRENTE_DEFAULT")).IsNull())
        erroAbort(QStringLiteral("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
    for (; !t.Eof(); t.Next()) {
        Seq_Titulo = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();
        if (!tituloAceito(true))
            continue;
        db::TransactionGuard numeracao(BaseDados());
        GeraNossoNumero();
        if (!t.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).IsNull())
            avisoFaixa(t.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).Value(), t.FieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).Value());
        else
            avisoFaixa(t.FieldByName(QStringLiteral("CODIGO_BANCO")).Value(), t.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
        DesviaCobreBemX(numeracao);
        PreencheTituloLaser();
        // The delivery receipt follows the settings of the title's own company.
        Q_ParametrosFinanceiro->Close();
        Q_ParametrosFinanceiro->ParamByName(QStringLiteral("codigo_empresa")).SetValue(t.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        Q_ParametrosFinanceiro->Open();
        if (!Q_ParametrosFinanceiro->IsEmpty())
            gbBoleto.ImprimeComprovanteEntrega =
                Q_ParametrosFinanceiro->FieldByName(QStringLiteral("IMPRIME_COMPROVANTE_ENTREGA")).AsInteger() == 1 ? gb::aSim : gb::aNao;
        QStringList instrucoes;
        const QString gerado = gbBoleto.GerarPDF(PastaBoletos(), instrucoes);
        numeracao.commit();
        // The desktop's program reads the file after this generator (and its folder) is gone: a
        // copy in the private folder of the screen that asked for the generator.
        const QString caminho = QDir(PastaPrivadaTela(parentWidget()))
                                    .filePath(QStringLiteral("Boleto-%1-%2").arg(QUuid::createUuid().toString(QUuid::Id128), QFileInfo(gerado).fileName()));
        QFile::copy(gerado, caminho);
        if (Imprimir == 0)
            ui::Interaction::instance().shellOpen(caminho);
        else
            ui::Interaction::instance().shellPrint(caminho);
    }
}

} // namespace zorva
