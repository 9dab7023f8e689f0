// The title object of one row of the title query: beneficiary and account, payer, guarantor,
// dates, values, carteira, species and instructions by bank and invoicing method, the bank's
// observation with its placeholders, then the typeable line and the eight message lines the log
// keeps.
#include "U_EdocImpressaoBoleto.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

// Money as the decimal form shows it, rounded half away from zero at the cent.
double centavos(double valor)
{
    text::Decimal d = text::Decimal::of(valor);
    d.roundToDecimals(2);
    return d.toDouble();
}

QString texto(const db::Dataset& q, const char* campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsString();
}

int inteiro(const db::Dataset& q, const char* campo)
{
    return int(q.FieldByName(QString::fromLatin1(campo)).AsInteger());
}

double numero(const db::Dataset& q, const char* campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsFloat();
}

bool nulo(const db::Dataset& q, const char* campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).IsNull();
}

QDate dataCampo(const db::Dataset& q, const char* campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsDateTime().date();
}

// A code the bank formats as a number; a text that is not one stops the run.
QString codigoFormatado(const QString& codigo, const QString& mascara)
{
    return text::FormatFloat(mascara, double(text::StrToInt(codigo.trimmed())));
}

QString formataInscricao14(const QString& texto)
{
    const QString digitos = SomenteNumeros(texto);
    return digitos.isEmpty() ? QStringLiteral("000000000000000") : digitos.rightJustified(14, u'0');
}

QString quatroCasas(double valor)
{
    return text::FormatFloat(QStringLiteral("####0.00"), valor);
}

QString decimalCurto(double valor)
{
    return text::FloatToStr(valor);
}

} // namespace

QString TF_eDocImpressaoBoleto::SubstituiVariaveisObservacao(const QString& original, int gerarPadrao, int OpcaoValor)
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    const qint64 titulo = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsInteger();
    QString obs = original;
    // Each step leaves the text as it was when its look-up or conversion fails.
    const auto passo = [&obs](const std::function<void(QString&)>& substitui) {
        QString copia = obs;
        try {
            substitui(copia);
            obs = copia;
        } catch (const std::exception&) {
        }
    };
    const auto consulta = [titulo](const QString& sql) {
        return db::Query::scalar(BaseDados(), sql, {{QStringLiteral("titulo"), titulo}}).toString();
    };
    passo([&](QString& s) {
        if (s.contains(QStringLiteral("<numero nota>")))
            s = SubstituiTexto(s, QStringLiteral("<numero nota>"),
                               consulta(QStringLiteral("SELECT MAX(ns.NOTA_SAIDA) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r "
                                                       "JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA = r.SEQUENCIAL_NOTA "
                                                       "WHERE r.SEQUENCIAL_TITULO_RECEBER = :titulo")));
    });
    passo([&](QString& s) {
        if (s.contains(QStringLiteral("<numero pedido>")))
            s = SubstituiTexto(s, QStringLiteral("<numero pedido>"),
                               consulta(QStringLiteral("SELECT MAX(p.NUMERO_PEDIDO) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r "
                                                       "JOIN ZORVA_VEN.PEDIDO p ON p.NUMERO_PEDIDO = r.NUMERO_PEDIDO "
                                                       "WHERE r.SEQUENCIAL_TITULO_RECEBER = :titulo")));
    });
    passo([&](QString& s) {
        if (s.contains(QStringLiteral("<codigo cliente>")) || s.contains(QStringLiteral("<codigo agente>"))) {
            s = SubstituiTexto(s, QStringLiteral("<codigo cliente>"),
                               consulta(QStringLiteral("SELECT CODIGO_CLIENTE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo")));
            s = SubstituiTexto(s, QStringLiteral("<codigo agente>"),
                               consulta(QStringLiteral("SELECT CODIGO_REPRESENTANTE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo")));
        }
    });
    passo([&](QString& s) {
        if (!s.contains(QStringLiteral("<valor abatimento>")))
            return;
        const double abatimento = numero(t, "DESCONTO_ABATIMENTO");
        QString valor;
        if (gerarPadrao != 1)
            valor = text::FormatFloat(QStringLiteral(",0.00"), abatimento);
        else if (abatimento > 0 && OpcaoValor == 0)
            valor = QStringLiteral(" Conceder Abatimento de R$") + text::FormatFloat(QStringLiteral(",0.00"), abatimento)
                    + QStringLiteral(" sobre o Valor do Título");
        s = SubstituiTexto(s, QStringLiteral("<valor abatimento>"), valor);
        ObservacaoValorAbatimento = 1;
    });
    const double valorMulta = centavos(numero(t, "VALOR") * numero(t, "MULTA_TITULO") / 100);
    passo([&](QString& s) { s = SubstituiTexto(s, QStringLiteral("<valor_multa>"), quatroCasas(valorMulta)); });
    passo([&](QString& s) {
        if (!s.contains(QStringLiteral("<dias protesto>")))
            return;
        const double dias = numero(t, "DIAS_PROTESTO");
        QString valor;
        if (gerarPadrao != 1)
            valor = decimalCurto(dias);
        else if (dias > 0)
            valor = QStringLiteral("Sujeito a Protesto após ") + decimalCurto(dias) + QStringLiteral(" dias do Vencimento");
        s = SubstituiTexto(s, QStringLiteral("<dias protesto>"), valor);
        ObservacaoDiasProtesto = 1;
    });
    passo([&](QString& s) { s = SubstituiTexto(s, QStringLiteral("<valor multa>"), quatroCasas(valorMulta)); });
    passo([&](QString& s) {
        s = SubstituiTexto(s, QStringLiteral("<multa>"), quatroCasas(numero(t, "MULTA")));
        s = SubstituiTexto(s, QStringLiteral("<percentual multa>"), quatroCasas(numero(t, "MULTA")));
    });
    passo([&](QString& s) { s = SubstituiTexto(s, QStringLiteral("<valor mora diaria>"), quatroCasas(numero(t, "MORA_DIARIA"))); });
    passo([&](QString& s) {
        s = SubstituiTexto(s, QStringLiteral("<percentual mora diaria>"), quatroCasas(numero(t, "PERCENTUAL_MORA_DIARIA")));
    });
    passo([&](QString& s) { s = SubstituiTexto(s, QStringLiteral("<valor desconto>"), quatroCasas(valorDesconto())); });
    passo([&](QString& s) { s = SubstituiTexto(s, QStringLiteral("<percentual desconto>"), quatroCasas(numero(t, "DESCONTO"))); });
    passo([&](QString& s) {
        const QDate d = dataCampo(t, "DATA_DESCONTO");
        s = SubstituiTexto(s, QStringLiteral("<data desconto>"), d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    });
    passo([&](QString& s) {
        const QDate d = dataProtesto();
        s = SubstituiTexto(s, QStringLiteral("<data protesto>"), d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    });
    return obs;
}

double TF_eDocImpressaoBoleto::valorDesconto() const
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    return centavos(numero(t, "VALOR") * numero(t, "DESCONTO") / 100);
}

QDate TF_eDocImpressaoBoleto::dataProtesto() const
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    const int dias = inteiro(t, "DIAS_PROTESTO");
    return dias > 0 ? vencimento().addDays(dias) : QDate();
}

QDate TF_eDocImpressaoBoleto::vencimento() const
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    if (opcaoValor_ == 2)
        return dataBase_;
    if (texto(t, "IMPRESSAO_VENCIMENTO_FAT") == QLatin1String("O") && !nulo(t, "DATA_VENCIMENTO_ORIGINAL"))
        return dataCampo(t, "DATA_VENCIMENTO_ORIGINAL");
    return dataCampo(t, "DATA_VENCIMENTO");
}

void TF_eDocImpressaoBoleto::PreencheTitulo(int OpcaoValor)
{
    preencheTitulo(OpcaoValor, false);
}

// The laser button's reduced filling: the face value, the beneficiary code of every bank as nine
// digits, its own lines by invoicing method, and nothing handed to the generator or read back.
void TF_eDocImpressaoBoleto::PreencheTituloLaser()
{
    preencheTitulo(0, true);
}

void TF_eDocImpressaoBoleto::preencheTitulo(int OpcaoValor, bool laser)
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    const db::Dataset& cedente = *Q_DadosCedente;
    const db::Dataset& agencia = *Q_AgenciaBoleto;
    Seq_Titulo = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();
    Codigo_Banco = t.FieldByName(QStringLiteral("CODIGO_BANCO")).AsFloat();
    Banco_Correspondente = t.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).Value();
    conta_correspondente = t.FieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).Value();
    reabreAgencia();
    gb::TgbTitulo& g = gbBoleto;
    g.Limpar();
    g.LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    ObservacaoValorAbatimento = 0;
    ObservacaoDiasProtesto = 0;
    const int banco = int(Codigo_Banco);
    const QString correspondente = Banco_Correspondente.isNull() ? QString() : QString::number(Banco_Correspondente.toInt());

    // 1-3
    if (!nulo(t, "local_pagamento"))
        g.LocalPagamento = texto(t, "local_pagamento");
    else if (banco == 341)
        g.LocalPagamento = QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ");
    else
        g.LocalPagamento = texto(t, "CIDADE");
    g.Cedente.LinhaDigitavelRecibPagador = texto(t, "linha_digitavel_recib_pagador");
    g.DataVencimento = vencimento();
    g.DataJuliana = QStringLiteral("%1%2").arg(g.DataVencimento.dayOfYear(), 3, 10, QLatin1Char('0')).arg(g.DataVencimento.year() % 10);
    g.Parcela = texto(t, "parcela");
    g.TipoIdentificadorBoleto = inteiro(t, "TIPO_IDENTIFICADOR_BOLETO");
    g.CobrancaRegistrada = inteiro(t, "COBRANCA_REGISTRADA");
    g.Cedente.ContaBancaria.Banco.Codigo = banco == 107 || banco == 741 ? QStringLiteral("237") : QString::number(banco);

    // 4-7
    g.Cedente.Nome = texto(t, "nome_cedente").isEmpty() ? texto(cedente, "cedente") : texto(t, "nome_cedente");
    if (banco == 604 && !laser)
        g.Cedente.Nome = texto(t, "NOME_BENEFICIARIO");
    if (inteiro(t, "IMPRIME_ENDERECO_CEDENTE") == 1)
        g.Cedente.EnderecoCedente = texto(t, "ENDERECO_CEDENTE");
    g.Cedente.NumeroCPFCGC = texto(cedente, "CGC");
    g.Cedente.TipoInscricao = gb::tiPessoaJuridica;
    g.Cedente.IdentificacaoEmpresa = texto(t, "IDENTIFICACAO_EMPRESA_COBRANCA");
    g.Cedente.CodigoEmpresaBanco = texto(t, "CODIGO_EMPRESA_BANCO");
    const QString codigoCedente = texto(t, "CODIGO_CEDENTE");
    if (laser) {
        g.Cedente.CodigoCedente = codigoFormatado(codigoCedente, QStringLiteral("000000000"));
        g.Cedente.DigitoCodigoCedente = texto(t, "DIGITO_CEDENTE");
        g.Cedente.CodigoConvenio = texto(t, "CODIGO_EMPRESA_BANCO");
    } else if (banco == 707) {
        g.Cedente.CodigoCedente = codigoFormatado(texto(t, "CODIGO_CEDENTE_DAYCOVAL"), QStringLiteral("000000000"));
        g.Cedente.DigitoCodigoCedente = texto(t, "DIGITO_CEDENTE_DAYCOVAL");
        g.Cedente.CodigoConvenio = texto(t, "OPERACAO_DAYCOVAL");
    } else if (banco == 224) {
        g.Cedente.CodigoCedente = codigoFormatado(codigoCedente, QStringLiteral("000000000"));
        g.Cedente.DigitoCodigoCedente = texto(t, "DIGITO_CEDENTE");
        g.Cedente.CodigoConvenio = texto(t, "OPERACAO_DAYCOVAL");
    } else if (banco == 33) {
        g.Cedente.CodigoCedente =
            codigoFormatado(codigoCedente, codigoCedente.size() <= 7 ? QStringLiteral("0000000") : QStringLiteral("000000000"));
        g.Cedente.DigitoCodigoCedente = texto(t, "DIGITO_CEDENTE");
        g.Cedente.CodigoConvenio = texto(t, "CODIGO_EMPRESA_BANCO");
    } else {
        g.Cedente.CodigoCedente = codigoFormatado(codigoCedente, QStringLiteral("000000000"));
        g.Cedente.DigitoCodigoCedente = texto(t, "DIGITO_CEDENTE");
        g.Cedente.CodigoConvenio = texto(t, "CODIGO_EMPRESA_BANCO");
    }
    g.Cedente.Cedente7posicoes = !laser && banco == 104 && codigoCedente.size() == 7;

    // 8-12
    gb::TgbContaBancaria& conta = g.Cedente.ContaBancaria;
    conta.NumeroConta = texto(t, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = texto(t, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = texto(t, "TIPO_CONTA");
    conta.BancoCorrespondente = correspondente;
    conta.UsoBanco = texto(t, "USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = inteiro(t, "imprime_digito_verificador");
    conta.CIP = texto(t, "CIP");
    conta.NossoNumeroRegraPadrao = inteiro(t, "NOSSO_NUMERO_REGRA_PADRAO");
    conta.BoletoResponsabilidade = nulo(t, "boleto_responsabilidade") ? QStringLiteral("B") : texto(t, "boleto_responsabilidade");
    g.AceiteDocumento = texto(t, "aceite_cobranca") == QLatin1String("S") ? gb::adSim : gb::adNao;
    if (banco == 246 || banco == 643) {
        g.Cedente.CodigoConvenio = texto(t, "CODIGO_CONVENIO_PAGAMENTO");
    } else if (banco == 453) {
        const QString id = texto(t, "identificacao_empresa_cobranca");
        conta.TipoContrato = id.mid(4, 2);
        conta.NumeroContrato = id.mid(6, 7);
        conta.DigitoContrato = id.mid(13, 1);
    }
    if (correspondente == QLatin1String("320")) {
        g.Cedente.RazaoSocial = texto(cedente, "cedente");
        g.Cedente.NumeroCPFCGC = NumeroQuinzeDigitos(texto(cedente, "cgc"));
        g.Cedente.Endereco.Rua = texto(cedente, "endereco");
        g.Cedente.Endereco.CEP = texto(cedente, "cep").left(8);
        g.Cedente.Endereco.Bairro = texto(cedente, "bairro");
        g.Cedente.Endereco.Cidade = texto(cedente, "cidade");
        g.Cedente.Endereco.Estado = texto(cedente, "uf").left(2);
    }
    if (banco == 399 && inteiro(t, "COBRANCA_REGISTRADA") == 0) {
        g.Cedente.Endereco.Rua = texto(t, "ENDERECO_CEDENTE");
        g.Cedente.Endereco.Complemento = texto(t, "complemento_cedente");
    }

    // 13-14
    conta.CodigoAgencia = texto(agencia, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = texto(agencia, "DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = texto(agencia, "CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = texto(agencia, "DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = texto(agencia, "NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = texto(agencia, "DIGITO_CONTA_CORRESPONDENTE");
    conta.PostoAgencia = texto(agencia, "POSTO_AGENCIA");
    if (!laser) {
        V_PostoAgencia = conta.PostoAgencia;
        V_DadosAgenciaBoleto = QStringList{conta.CodigoAgencia, conta.DigitoAgencia, conta.CodigoAgenciaCorrespondente,
                                           conta.DigitoAgenciaCorrespondente, conta.NumeroContaCorrespondente,
                                           conta.DigitoContaCorrespondente}
                                   .join(u'|');
    }
    g.DataDocumento = dataCampo(t, "DATA_EMISSAO");
    g.NumeroDocumento = NomeArquivoValido(texto(t, "NUMERO_TITULO"));
    g.DataProcessamento = ui::Interaction::instance().now();
    g.NossoNumero = NumeroBoletoTitulo;

    // 15 carteira
    const bool registrada = inteiro(t, "COBRANCA_REGISTRADA") == 1;
    const int tipoCobranca = inteiro(t, "TIPO_COBRANCA_CARTEIRA");
    if (!nulo(t, "carteira_impressao")) {
        if (banco == 741)
            g.Carteira = QStringLiteral("19");
        else if (banco == 399 && registrada && tipoCobranca == 0)
            g.Carteira = QStringLiteral("CSB");
        else if (banco == 399 && inteiro(t, "COBRANCA_REGISTRADA") == 0 && tipoCobranca == 0)
            g.Carteira = QStringLiteral("CNR");
        else
            g.Carteira = texto(t, "carteira_impressao");
    } else if (banco == 453) {
        g.Carteira = QStringLiteral("CS-46");
    } else if (banco == 422 && Metodo_Faturamento == QLatin1String("METODO_H")) {
        g.Carteira = QStringLiteral("02");
    } else if (banco == 399) {
        g.Carteira = registrada ? QStringLiteral("CSB") : QStringLiteral("CNR");
    } else if (banco == 741) {
        g.Carteira = QStringLiteral("19");
    } else {
        g.Carteira = texto(t, "CARTEIRA");
    }

    // 16 values
    const double valor = numero(t, "VALOR");
    g.ValorDocumento = valor;
    if (OpcaoValor != 2) {
        if (Metodo_Faturamento == QLatin1String("METODO_C") || Metodo_Faturamento == QLatin1String("METODO_H")
            || Metodo_Faturamento == QLatin1String("METODO_E")) {
            g.ValorAbatimento = valorDesconto();
            if (Metodo_Faturamento == QLatin1String("METODO_E"))
                g.DataAbatimento = dataCampo(t, "DATA_DESCONTO");
        } else {
            g.DataDesconto = dataCampo(t, "DATA_DESCONTO");
            g.ValorDesconto = valorDesconto();
        }
        g.ValorMoraJuros = Calculo_Mora == QLatin1String("METODO_C") ? centavos(numero(t, "MORA_DIARIA") / 100 * valor)
                                                                      : numero(t, "MORA_DIARIA");
    }

    // 17 instructions and the bank's observation
    g.GeraObsevacaoPadraoVariaveis = 0;
    g.Instrucoes.clear();
    Q_Observacao_Banco->Close();
    Q_Observacao_Banco->ParamByName(QStringLiteral("BANCO")).SetValue(correspondente.isEmpty() ? QVariant(banco) : QVariant(correspondente.toInt()));
    Q_Observacao_Banco->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(t.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    Q_Observacao_Banco->Open();
    observacaoTitulo_.clear();
    if (!Q_Observacao_Banco->IsEmpty() && !nulo(*Q_Observacao_Banco, "OBSERVACAO_BOLETO")) {
        if (correspondente != QLatin1String("320"))
            g.Instrucoes << QStringLiteral("  ");
        g.GeraObsevacaoPadraoVariaveis = inteiro(*Q_Observacao_Banco, "GERAR_OBS_PADRAO_VARIAVEIS");
        observacaoTitulo_ =
            SubstituiVariaveisObservacao(texto(*Q_Observacao_Banco, "OBSERVACAO_BOLETO"), g.GeraObsevacaoPadraoVariaveis, OpcaoValor);
        g.Instrucoes << observacaoTitulo_;
    }
    if (!laser)
        V_ObservacaoBoleto = Q_Observacao_Banco->IsEmpty() ? QString() : texto(*Q_Observacao_Banco, "OBSERVACAO_BOLETO");
    Q_Observacao_Banco->Close();

    // 18-20 species and lines by invoicing method
    const QString especie = texto(t, "especie_boleto").trimmed();
    if (especie == QLatin1String("DM"))
        g.EspecieDocumento = gb::edDuplicataMercantil;
    else if (especie == QLatin1String("DMI"))
        g.EspecieDocumento = gb::edDuplicataMercantialIndicacao;
    const bool semObservacao = observacaoTitulo_.isEmpty();
    const QString multa = decimalCurto(numero(t, "MULTA"));
    if (Metodo_Faturamento == QLatin1String("METODO_B") && inteiro(t, "EMPRESA_LOCAL") == 1) {
        g.Instrucoes << QStringLiteral("  ");
        if (!laser)
            g.Instrucoes << (valor > 300 ? QStringLiteral("PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO")
                                         : QStringLiteral("PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"))
                         << QStringLiteral("  ");
        g.Instrucoes << QStringLiteral("C.N.P.J./CEDENTE - ") + texto(cedente, "CGC") << QStringLiteral("  ");
        if (semObservacao)
            g.Instrucoes << QStringLiteral("  ") << QStringLiteral("  ");
        g.Instrucoes << QStringLiteral("(") + texto(t, "codigo_cliente_representante") + QStringLiteral(") (NF: ")
                            + decimalCurto(numero(t, "nota_saida")) + QStringLiteral(")");
    } else if (Metodo_Faturamento == QLatin1String("METODO_E") && semObservacao) {
        if (banco == 453) {
            g.EspecieDocumento = gb::edFatura;
            if (OpcaoValor != 2)
                g.Instrucoes << QStringLiteral("Apos o vencimento cobrar ") + multa + QStringLiteral("%");
            g.Instrucoes << QStringLiteral("Sujeito a protesto apos 05 dias do vencimento");
        } else if (correspondente != QLatin1String("320") && laser) {
            // The laser print warns of the protest before the payment order, bank 1 included.
            g.EspecieDocumento = gb::edFatura;
            g.Instrucoes << QStringLiteral("Apos o vencimento cobrar ") + multa + QStringLiteral("%")
                         << QStringLiteral("Sujeito a protesto apos 03 dias do vencimento")
                         << QStringLiteral("***Ordem de pagamento nao quita o boleto***");
        } else if (correspondente != QLatin1String("320")) {
            g.EspecieDocumento = gb::edFatura;
            if (banco != 1) {
                if (OpcaoValor != 2)
                    g.Instrucoes << QStringLiteral("Apos o vencimento cobrar ") + multa + QStringLiteral("%");
                g.Instrucoes << QStringLiteral("***Ordem de pagamento nao quita o boleto***")
                             << QStringLiteral("Sujeito a protesto apos 03 dias do vencimento");
            }
        }
    } else if (Metodo_Faturamento == QLatin1String("METODO_H") && banco == 107) {
        g.EspecieDocumento = gb::edFatura;
        if (OpcaoValor != 2)
            g.Instrucoes << QStringLiteral("Após o vencimento cobrar R$") + text::FormatFloat(QStringLiteral(",0.00"), numero(t, "MULTA") * valor)
                                + QStringLiteral(" diários, referentes a mora.");
        g.Instrucoes << QStringLiteral("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.");
    }
    if (OpcaoValor == 2)
        g.Instrucoes << QStringLiteral("ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.")
                     << QStringLiteral("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");

    // 21 payer
    g.Sacado.Nome = texto(t, "NOME_CLIENTE");
    if (texto(t, "TIPO_INSCRICAO") == QLatin1String("F")) {
        g.Sacado.TipoInscricao = gb::tiPessoaFisica;
        g.Sacado.NumeroCPFCGC = texto(t, "CNPJ_CLIENTE");
    } else {
        g.Sacado.TipoInscricao = gb::tiPessoaJuridica;
        g.Sacado.NumeroCPFCGC = NumeroQuinzeDigitos(texto(t, "CNPJ_CLIENTE"));
    }
    g.Sacado.Endereco.Rua = texto(t, "ENDERECO");
    g.Sacado.Endereco.CEP = texto(t, "CEP").left(8);
    g.Sacado.Endereco.Bairro = texto(t, "BAIRRO");
    g.Sacado.Endereco.Cidade = texto(t, "CIDADE");
    g.Sacado.Endereco.Estado = texto(t, "UF").left(2);

    // 22-24
    g.DescontoAbatimento = !Q_Parametros->IsEmpty() && inteiro(*Q_Parametros, "DESCONTO_ABATIMENTO_BOLETO") == 1
                                   && ObservacaoValorAbatimento == 0
                               ? numero(t, "desconto_abatimento")
                               : 0;
    if (!correspondente.isEmpty() || inteiro(t, "imprime_sacador_avalista") == 1) {
        g.SacadoAvalista.Nome = texto(t, "sacador_avalista");
        g.SacadoAvalista.NumeroCPFCGC = formataInscricao14(texto(t, "Sacador_Avalista_CNPJ"));
        g.SacadoAvalista.TipoInscricao = gb::tiPessoaJuridica;
    }
    if (!Q_ParametrosFinanceiro->IsEmpty())
        g.ImprimeComprovanteEntrega = inteiro(*Q_ParametrosFinanceiro, "IMPRIME_COMPROVANTE_ENTREGA") == 1 ? gb::aSim : gb::aNao;

    // 25-26 read back
    if (laser)
        return;
    linhaDigitavel_ = g.CodigoBarra().LinhaDigitavel;
    localPagamento_ = g.LocalPagamento.left(70);
    QString resto = observacaoTitulo_;
    if (!resto.trimmed().isEmpty()) {
        resto.remove(u'\r').remove(u'\n');
        for (QString& linha : linhasMensagem_) {
            const qsizetype ponto = resto.indexOf(u'.');
            if (ponto < 0) {
                linha.clear();
                continue;
            }
            linha = resto.left(ponto + 1).trimmed().left(70);
            resto.remove(0, ponto + 1);
        }
    } else {
        for (int i = 0; i < 8; ++i)
            linhasMensagem_[size_t(i)] = i < g.Instrucoes.size() ? g.Instrucoes[i].left(70) : QString();
    }
}

} // namespace zorva
