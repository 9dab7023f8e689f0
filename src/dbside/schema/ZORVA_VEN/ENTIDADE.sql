CREATE TABLE ZORVA_VEN.entidade (
    id_entidade      NUMBER(10) NOT NULL PRIMARY KEY,
    codigo_entidade  NUMBER(10),
    nome             VARCHAR2(100),
    fantasia         VARCHAR2(100),
    cpf_cnpj         VARCHAR2(18),
    rg_inscricao     VARCHAR2(20),
    endereco         VARCHAR2(200),
    numero           VARCHAR2(20),
    complemento      VARCHAR2(100),
    bairro           VARCHAR2(60),
    cidade           VARCHAR2(60),
    cep              VARCHAR2(9),
    uf               VARCHAR2(2),
    id_pais          NUMBER(10),
    fone             VARCHAR2(30),
    email            VARCHAR2(200),
    ativa            NUMBER(1),
    inscricao_municipal  VARCHAR2(20),
    -- F person, J company, E foreigner.
    tipo_entidade    VARCHAR2(1),
    -- The commission type of a representative; 3 prints its lists' duplicates without titles.
    tipo_comissao    NUMBER(2),
    -- Registration data: approval 'S', the day and the database user that registered the
    -- entity, and 1 in IMPORTADO for entities created by the CT-e XML import.
    aprovacao        VARCHAR2(1),
    data_cadastro    DATE,
    usuario          VARCHAR2(70),
    gravar_senha_autenticacao_mail NUMBER(1),
    documento_temporario NUMBER(1),
    simples_nacional NUMBER(1),
    nao_contribuinte_icms NUMBER(1),
    importado        NUMBER(1),
    parte_relacionada NUMBER(1)
);
