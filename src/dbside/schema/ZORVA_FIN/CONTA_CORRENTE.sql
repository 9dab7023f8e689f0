-- The company's bank accounts. TIPO_REMESSA: how boletos reach the bank, "SM" printed here and sent
-- in a remittance file (also when null), "PM" and "PA" registered at the boleto-registration
-- service.
CREATE TABLE ZORVA_FIN.CONTA_CORRENTE (
    SEQUENCIAL_CONTA_CORRENTE  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_BANCO               NUMBER(10),
    NUMERO_CONTA               VARCHAR2(20),
    DIGITO                     VARCHAR2(2),
    TIPO_REMESSA               VARCHAR2(2),
    -- Collection settings of the account: its agency, the beneficiary as the bank knows it, what the
    -- boleto prints, its own boleto text (UTILIZA_OBSERVACAO_BOLETO 1) and, when its bank numbers per
    -- account, the nosso-número counter and range.
    CODIGO_AGENCIA                 VARCHAR2(10),
    DIGITO_AGENCIA                 VARCHAR2(2),
    POSTO_AGENCIA                  VARCHAR2(10),
    TIPO_CONTA                     VARCHAR2(10),
    NOME_CEDENTE                   VARCHAR2(100),
    NOME_BENEFICIARIO              VARCHAR2(100),
    IMPRIME_ENDERECO_CEDENTE       NUMBER(1),
    ENDERECO_CEDENTE               VARCHAR2(200),
    CODIGO_CEDENTE                 VARCHAR2(20),
    DIGITO_CEDENTE                 VARCHAR2(2),
    CODIGO_CEDENTE_FORMATADO       VARCHAR2(30),
    CODIGO_EMPRESA_BANCO           VARCHAR2(20),
    IDENTIFICACAO_EMPRESA_COBRANCA VARCHAR2(30),
    CODIGO_CONVENIO_PAGAMENTO      VARCHAR2(20),
    OPERACAO_DAYCOVAL              VARCHAR2(20),
    CODIGO_CEDENTE_DAYCOVAL        VARCHAR2(20),
    DIGITO_CEDENTE_DAYCOVAL        VARCHAR2(2),
    USO_BANCO_COBRANCA             VARCHAR2(20),
    IMPRIME_DIGITO_VERIFICADOR     NUMBER(1),
    NOSSO_NUMERO_REGRA_PADRAO      NUMBER(1),
    CIP                            VARCHAR2(3),
    BOLETO_RESPONSABILIDADE        VARCHAR2(1),
    LINHA_DIGITAVEL_RECIB_PAGADOR  NUMBER(1),
    IMPRIME_SACADOR_AVALISTA       NUMBER(1),
    SACADOR_AVALISTA               VARCHAR2(100),
    SACADOR_AVALISTA_CNPJ          VARCHAR2(18),
    UTILIZA_OBSERVACAO_BOLETO      NUMBER(1),
    OBSERVACAO_BOLETO              VARCHAR2(4000),
    GERAR_OBS_PADRAO_VARIAVEIS     NUMBER(1),
    UTILIZA_COBREBEMX              NUMBER(1),
    NUMERO_BOLETO                  NUMBER(17),
    NOSSO_NUMERO_INI               NUMBER(17),
    NOSSO_NUMERO_FIM               NUMBER(17),
    PREFIXO_BOLETO                 VARCHAR2(20),
    QUANTIDADE_RESTA_MSG           NUMBER(10),
    FLAG_MENSAGEM                  NUMBER(1),
    CODIGO_EMPRESA                 NUMBER(4),
    -- The agency (of the account's bank), name, owning company and correspondent account.
    SEQUENCIAL_AGENCIA         NUMBER(10),
    NOME                       VARCHAR2(100),
    SEQ_CONTA_CORRESPONDENTE   NUMBER(10),
    ATIVA                      VARCHAR2(1),
    -- The print layout the boleto-registration service renders this account's boletos in.
    TIPO_IMPRESSAO_PLUGBOLETO  NUMBER(3)
);
