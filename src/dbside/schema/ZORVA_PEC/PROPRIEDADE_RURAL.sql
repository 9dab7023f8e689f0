-- Rural properties of an entity, each with its own producer's state registration and address.
CREATE TABLE ZORVA_PEC.PROPRIEDADE_RURAL (
    ID_PROPRIEDADE_RURAL  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE           NUMBER(10),
    NOME                  VARCHAR2(100),
    INSCRICAO_ESTADUAL    VARCHAR2(20),
    ENDERECO              VARCHAR2(100),
    NUMERO                VARCHAR2(10),
    BAIRRO                VARCHAR2(60),
    CEP                   VARCHAR2(9),
    ID_CIDADE             NUMBER(10),
    TELEFONE              VARCHAR2(20),
    INSCRICAO_PRODUTOR    VARCHAR2(20),
    CNPJ_PROPRIEDADE      VARCHAR2(18),
    -- The property's name, its NIRF and rural environmental register (CAR).
    DESCRICAO   VARCHAR2(100),
    NIRF        VARCHAR2(20),
    NUMERO_CAR  VARCHAR2(60)
);
