-- The company's bank accounts. TIPO_REMESSA: how boletos reach the bank, "SM" printed here and sent
-- in a remittance file (also when null), "PM" and "PA" registered at the boleto-registration
-- service.
CREATE TABLE ZORVA_FIN.CONTA_CORRENTE (
    SEQUENCIAL_CONTA_CORRENTE  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_BANCO               NUMBER(10),
    NUMERO_CONTA               VARCHAR2(20),
    DIGITO                     VARCHAR2(2),
    TIPO_REMESSA               VARCHAR2(2),
    -- The agency (of the account's bank), name, owning company and correspondent account.
    SEQUENCIAL_AGENCIA         NUMBER(10),
    NOME                       VARCHAR2(100),
    CODIGO_EMPRESA             NUMBER(4),
    SEQ_CONTA_CORRESPONDENTE   NUMBER(10),
    ATIVA                      VARCHAR2(1),
    -- The nosso-número range the bank assigned to the account, its counter when numbering is per
    -- account, and the warning before the range ends (FLAG_MENSAGEM 1, QUANTIDADE_RESTA_MSG ahead).
    NUMERO_BOLETO              NUMBER(20),
    NOSSO_NUMERO_INI           NUMBER(20),
    NOSSO_NUMERO_FIM           NUMBER(20),
    FLAG_MENSAGEM              NUMBER(1),
    QUANTIDADE_RESTA_MSG       NUMBER(10)
);
