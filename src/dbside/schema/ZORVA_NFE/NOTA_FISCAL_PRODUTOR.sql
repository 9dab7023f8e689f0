-- Producer notes an NF-e refers to (a cattle or grain purchase from a rural producer): the paper
-- note's figures or, for an electronic one, its access key.
CREATE TABLE ZORVA_NFE.NOTA_FISCAL_PRODUTOR (
    ID_NOTA_FISCAL_PRODUTOR       NUMBER(10) NOT NULL PRIMARY KEY,
    ID_NOTA_FISCAL                NUMBER(10) NOT NULL,
    UF                            VARCHAR2(2),
    DATA_EMISSAO                  DATE,
    CPF_CNPJ                      VARCHAR2(14),
    INSCRICAO_PRODUTOR            VARCHAR2(14),
    MODELO_FISCAL                 VARCHAR2(2),
    SERIE                         VARCHAR2(3),
    NUMERO_NOTA_FISCAL_PRODUTOR   NUMBER(9),
    CHAVE_ACESSO                  VARCHAR2(44)
);
