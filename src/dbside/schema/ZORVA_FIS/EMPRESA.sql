CREATE TABLE ZORVA_FIS.EMPRESA (
    CODIGO_EMPRESA  NUMBER(4) NOT NULL PRIMARY KEY,
    RAZAO_SOCIAL    VARCHAR2(100) NOT NULL,
    CGC             VARCHAR2(18),
    UF              VARCHAR2(2),
    CIDADE          VARCHAR2(60),
    RAMO_ATIVIDADE  VARCHAR2(60),
    CODIGO_INDICE   NUMBER(10),
    LOGOTIPO        BLOB,
    REGIME_TRIBUTARIO  NUMBER(1),
    TIPO_PESSOA     VARCHAR2(1),
    -- The sender of the invoicing e-mails the company queues.
    MAIL_FATURAMENTO_SAIDA  VARCHAR2(200),
    -- The company's postal code (its city's IBGE code comes through it), municipal registration
    -- and the finance department's e-mail.
    CEP                  VARCHAR2(9),
    INSCRICAO_MUNICIPAL  VARCHAR2(20),
    EMAIL_FINANCEIRO     VARCHAR2(200),
    -- The inspection number of the establishment and its name as the certificates print it.
    SIF             VARCHAR2(10),
    ESTABELECIMENTO_ORIGEM  VARCHAR2(100),
    ENDERECO        VARCHAR2(100),
    -- The rest of the address block of receipts: number, phone and state registration.
    NUMERO               VARCHAR2(10),
    FONE                 VARCHAR2(20),
    INSCRICAO_ESTADUAL   VARCHAR2(20),
    -- The bank history a settlement of receivables by bank proposes.
    CODIGO_HISTORICO_RECEBIMENTO  NUMBER(10)
);
