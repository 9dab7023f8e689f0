-- The companies as the points of sale know them. REGIME_TRIBUTARIO: 1 simple, 3 normal.
CREATE TABLE ZORVA_PDV.EMPRESA (
    CODIGO_EMPRESA                NUMBER(4) NOT NULL PRIMARY KEY,
    CGC                           VARCHAR2(18),
    RAZAO_SOCIAL                  VARCHAR2(100),
    NOME_FANTASIA                 VARCHAR2(60),
    ENDERECO                      VARCHAR2(100),
    NUMERO                        VARCHAR2(10),
    BAIRRO                        VARCHAR2(60),
    CEP                           VARCHAR2(9),
    CIDADE                        VARCHAR2(60),
    UF                            VARCHAR2(2),
    ID_CIDADE                     NUMBER(10),
    FONE                          VARCHAR2(20),
    INSCRICAO_ESTADUAL            VARCHAR2(20),
    REGIME_TRIBUTARIO             NUMBER(1)
);
