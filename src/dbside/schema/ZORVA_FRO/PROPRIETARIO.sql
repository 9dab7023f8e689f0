-- Owners of the fleet's equipment: the company itself or the third parties whose vehicles it
-- runs. TIPO_PESSOA "J" company or "F" person.
CREATE TABLE ZORVA_FRO.PROPRIETARIO (
    CODIGO_PROPRIETARIO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO            VARCHAR2(100),
    TIPO_PESSOA          VARCHAR2(1),
    CNPJ_CPF             VARCHAR2(18),
    INSCRICAO_ESTADUAL   VARCHAR2(20),
    UF                   VARCHAR2(2)
);
