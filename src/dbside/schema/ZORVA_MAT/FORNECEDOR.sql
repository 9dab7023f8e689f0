-- A supplier, with the bank account and PIX key its payments go to.
CREATE TABLE ZORVA_MAT.FORNECEDOR (
    CODIGO_FORNECEDOR           NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                 NUMBER(10),
    RAZAO_SOCIAL                VARCHAR2(100),
    TIPO_PESSOA                 VARCHAR2(1),
    CGC                         VARCHAR2(20),
    CODIGO_BANCO                NUMBER(5),
    CODIGO_AGENCIA              VARCHAR2(10),
    DIGITO_AGENCIA              VARCHAR2(2),
    CONTA_CORRENTE_FORNECEDOR   VARCHAR2(20),
    DIGITO_CONTA_CORRENTE       VARCHAR2(2),
    TIPO_CONTA                  VARCHAR2(2),
    TIPO_CHAVE                  VARCHAR2(2),
    CHAVE_PIX                   VARCHAR2(100)
);
