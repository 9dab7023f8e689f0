CREATE TABLE ZORVA_RH.funcionario (
    codigo_funcionario            NUMBER(10) NOT NULL PRIMARY KEY,
    nome                          VARCHAR2(100),
    cpf                           VARCHAR2(14),
    username                      VARCHAR2(30),
    id_entidade                   NUMBER(10),
    cte_permitir_faturar          NUMBER(1),
    liberar_expedicao             NUMBER(1),
    permite_cliente_dev_romaneio  NUMBER(1),
    codigo_funcao                 NUMBER(10),
    situacao_bloqueio             VARCHAR2(1),
    data_validade_cnh             DATE,
    data_vigencia_seguro          DATE,
    id_seguradora                 NUMBER(10),
    codigo_seguro                 VARCHAR2(30),
    -- Payables: 0 shows the user only the titles the user created; non-zero lets the user change
    -- the cost split of visaed or approved titles.
    visualizar_titulo_pagar       NUMBER(1),
    alterar_distribuicao          NUMBER(1),
    -- 1: the user may delete occurrences of payable titles.
    permite_excluir_ocorrencia    NUMBER(1),
    -- 1: the user may add, change and delete the cost split of payable titles.
    permite_excluir_distrib_fin   NUMBER(1),
    -- "V": documents of the manager are opened for viewing instead of printed.
    modo_emissao_documento_edoc    VARCHAR2(1),
    -- "1": may change every field of an existing title; 0: sees only the titles he created.
    alterar_titulo                VARCHAR2(1),
    visualizar_titulo_receber     NUMBER(1),
    -- Order rights: sees the orders of every region; may change orders.
    VISUALIZAR_PEDIDOS  NUMBER(1),
    ALTERAR_PEDIDOS  NUMBER(1),
    -- Not 0: the user may delete collection instructions of receivable titles.
    permite_excluir_instrucoes    NUMBER(1),
    -- 1: the employee may cancel settlements of receivable titles.
    cancelar_liquidacao           NUMBER(1)
);
