-- ICMS rules of an issuer by end state and category (a NULL category serves every category).
CREATE TABLE ZORVA_FIS.CTE_PARAMETRO_ICMS (
    ID_CTE_PARAMETRO_ICMS       NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                 NUMBER(10),
    UF_DESTINATARIO             VARCHAR2(2),
    ID_CATEGORIA_CTE            NUMBER(10),
    CODIGO_NATUREZA_OPERACAO    NUMBER(4),
    CODIGO_SITUACAO_TRIBUTARIA  VARCHAR2(3),
    ALIQUOTA                    NUMBER(7,4),
    ALIQUOTA_REDUCAO            NUMBER(7,4)
);
